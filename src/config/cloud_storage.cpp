/*
 * Checks a bucket address and builds download addresses from it by joining strings; no request is
 * sent from here. GetReferenceFromUrl checks the address once and stores the outcome in the root
 * reference, Child copies that outcome along with a longer name, and GetDownloadUrlAsync reports
 * it. A bad address thus travels as an invalid reference and surfaces as a Faulted result.
 */
#include "config/cloud_storage.h"

#include <cctype>

#include "config/settings.h"
#include "core/engine_slot.h"
#include "platform/base/log.h"
#include "platform/net/url.h"

namespace douse {
namespace {

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// Why `url` cannot serve as a bucket address, or "" when it can.
std::string problemWith(const std::string& url) {
  if (url.empty()) return "no bucket address is set";
  std::string problem = CloudStorage::addressProblem(url);
  return problem.empty() ? "" : "the bucket address " + problem;
}

}  // namespace

std::string CloudStorage::addressProblem(const std::string& url) {
  if (url.empty()) return "is empty";
  // The length of the scheme, which is where the host begins; 0 means that neither scheme matched.
  size_t hostStart = startsWithNoCase(url, "https://")  ? 8
                     : startsWithNoCase(url, "http://") ? 7
                                                        : 0;
  if (hostStart == 0) return "\"" + url + "\" is not an http(s) address";
  if (hostStart >= url.size() || url[hostStart] == '/') {
    return "\"" + url + "\" has no host";
  }
  for (unsigned char c : url) {
    // Bytes above 0x7f pass this check.
    if (c <= ' ' || c == 0x7f) {
      return "\"" + url + "\" holds a space or a control character";
    }
  }
  return "";
}

StorageReference StorageReference::Child(const std::string& name) const {
  StorageReference r = *this;
  // Names nest with '/': Child("a") and then Child("b") gives "a/b".
  r.name_ = name_.empty() ? name : name_ + "/" + name;
  return r;
}

void StorageReference::GetDownloadUrlAsync(
    std::function<void(const DownloadUrlResult&)> done) const {
  // The status starts as Faulted, so the failing branches set just the error text.
  DownloadUrlResult r;
  if (!valid_) {
    r.error = problem_;
  } else if (name_.empty()) {
    r.error = "the bucket root is not an object";
  } else {
    r.status = DownloadUrlResult::Status::Completed;
    r.url = bucket_ + "/" + CloudStorage::escape(name_);
  }
  // Runs once, on the caller's thread and before this function returns, whatever the outcome.
  done(r);
}

CloudStorage& CloudStorage::DefaultInstance() {
  return engineSlot<CloudStorage, CloudStorage>();
}

std::string CloudStorage::configuredBucket() {
  return Settings::getString("remoteConfigBucket");
}

StorageReference CloudStorage::GetReferenceFromUrl(const std::string& bucketUrl) const {
  StorageReference r;
  r.problem_ = problemWith(bucketUrl);
  r.valid_ = r.problem_.empty();
  if (!r.valid_) {
    // An empty address just means that no bucket is configured, hence Info; a malformed one is
    // worth a warning.
    eng::Log::write(bucketUrl.empty() ? eng::LogLevel::Info : eng::LogLevel::Warning,
                    "cloud storage: " + r.problem_ + "; nothing will be downloaded");
    return r;
  }
  r.bucket_ = bucketUrl;
  while (r.bucket_.size() > 1 && r.bucket_.back() == '/') r.bucket_.pop_back();
  return r;
}

std::string CloudStorage::escape(const std::string& text) {
  return eng::percentEncode(text);
}

}  // namespace douse
