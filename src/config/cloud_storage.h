#pragma once
// The cloud file storage client: turns a bucket address and an object name into the
// address the object is downloaded from. The bucket address is a setting of the game
// ("remoteConfigBucket"), never part of the code.

#include <functional>
#include <string>

namespace douse {

struct DownloadUrlResult {
  enum class Status { Completed, Faulted, Canceled };
  Status status = Status::Faulted;
  std::string url;    // set when Completed
  std::string error;  // set otherwise
  bool ok() const { return status == Status::Completed; }
};

/// A place in a bucket: the bucket root or an object under it.
class StorageReference {
 public:
  StorageReference() = default;
  /// The object `name` under this reference.
  StorageReference Child(const std::string& name) const;
  /// Whether the bucket address is usable (an http or https address).
  bool isValid() const { return valid_; }
  const std::string& bucketUrl() const { return bucket_; }
  /// The object's name within the bucket; empty for the root.
  const std::string& name() const { return name_; }
  /// Looks up the object's download address. `done` may run on any thread and may run
  /// before this returns; it should only store the result. The root, or a reference whose
  /// bucket address is unusable, completes as Faulted.
  void GetDownloadUrlAsync(std::function<void(const DownloadUrlResult&)> done) const;

 private:
  friend class CloudStorage;
  std::string bucket_;  // without a trailing '/'
  std::string name_;
  std::string problem_;  // why the bucket address is unusable
  bool valid_ = false;
};

class CloudStorage {
 public:
  /// The client for the game's cloud project.
  static CloudStorage& DefaultInstance();
  /// The bucket address from the game's settings ("remoteConfigBucket"; may be empty).
  static std::string configuredBucket();
  /// The root of the bucket at `bucketUrl`. An empty or non-http(s) address gives an
  /// invalid reference and one log line saying that nothing will be downloaded.
  StorageReference GetReferenceFromUrl(const std::string& bucketUrl) const;
  /// Why `url` cannot serve as an http(s) address ("\"ftp://x\" is not an http(s)
  /// address"), or "" when it can.
  static std::string addressProblem(const std::string& url);
  /// Percent-escapes every byte but the unreserved characters A-Z a-z 0-9 - . _ ~.
  static std::string escape(const std::string& text);
};

}  // namespace douse
