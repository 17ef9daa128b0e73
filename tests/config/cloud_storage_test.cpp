// The storage client's download addresses: bucket address + "/" + escaped object name,
// and no address at all for a bucket setting that cannot be fetched from.

#include "config/cloud_storage.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/engine.h"

namespace douse {
namespace {

// Turns the callback into a return value, so each test can read one result. The lambda writes to
// locals by reference, which works only because the callback runs before GetDownloadUrlAsync
// returns; the check on `called` fails if it did not run in time.
DownloadUrlResult lookUp(const StorageReference& ref) {
  DownloadUrlResult got;
  bool called = false;
  ref.GetDownloadUrlAsync([&](const DownloadUrlResult& r) {
    got = r;
    called = true;
  });
  EXPECT_TRUE(called);
  return got;
}

TEST(CloudStorage, DownloadAddressIsTheBucketAndTheEscapedName) {
  eng::Engine engine;  // the client belongs to an engine
  // The rows cover the joint and the escaping. A bucket that ends in "/" still gets a single
  // slash, and the scheme keeps its capitals. In "Remote Config#2?.json" the space, "#" and "?"
  // become %20, %23 and %3F, since a bare "#" or "?" would end the path. The slash in "../secret"
  // becomes %2F, so the name cannot climb out of the bucket.
  struct Case {
    const char* bucket;
    const char* name;
    const char* url;
  } cases[] = {
      {"http://127.0.0.1:8080/bucket", "RemoteConfig.json",
       "http://127.0.0.1:8080/bucket/RemoteConfig.json"},
      {"https://storage.example/b/", "RemoteConfig.json",
       "https://storage.example/b/RemoteConfig.json"},
      {"HTTPS://storage.example/b", "Remote Config#2?.json",
       "HTTPS://storage.example/b/Remote%20Config%232%3F.json"},
      {"https://storage.example/b", "../secret", "https://storage.example/b/..%2Fsecret"},
      {"https://storage.example/b", "caf\xc3\xa9~_-.json",
       "https://storage.example/b/caf%C3%A9~_-.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bucket + std::string(" + ") + c.name);
    StorageReference ref =
        CloudStorage::DefaultInstance().GetReferenceFromUrl(c.bucket).Child(c.name);
    ASSERT_TRUE(ref.isValid());
    DownloadUrlResult r = lookUp(ref);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.url, c.url);
  }
  // Two Child calls build the name "a/b c", which is escaped as a whole: its inner slash turns
  // into %2F.
  StorageReference nested = CloudStorage::DefaultInstance()
                                .GetReferenceFromUrl("https://s.example/b")
                                .Child("a")
                                .Child("b c");
  EXPECT_EQ(lookUp(nested).url, "https://s.example/b/a%2Fb%20c") << "one escaped object name";
}

TEST(CloudStorage, AnUnusableBucketGivesNoAddressAndOneLogLine) {
  eng::Engine engine;  // the client belongs to an engine
  for (const char* bucket :
       {"", "ftp://storage.example/b", "file:///tmp/bucket", "https://", "http:///path-only",
        "storage.example/b", "https://storage.example/a b", "javascript:alert(1)"}) {
    SCOPED_TRACE(bucket);
    // Started before the reference is made, so the count of one covers both making it and looking
    // it up.
    eng::LogCapture log;
    StorageReference ref =
        CloudStorage::DefaultInstance().GetReferenceFromUrl(bucket).Child("RemoteConfig.json");
    EXPECT_FALSE(ref.isValid());
    DownloadUrlResult r = lookUp(ref);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.url.empty());
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(log.count("nothing will be downloaded"), 1) << log.all();
  }
}

TEST(CloudStorage, TheBucketRootIsNotAnObject) {
  eng::Engine engine;  // the client belongs to an engine
  // Without a Child call the reference is valid but has no object name to append.
  StorageReference root =
      CloudStorage::DefaultInstance().GetReferenceFromUrl("https://s.example/b");
  ASSERT_TRUE(root.isValid());
  DownloadUrlResult r = lookUp(root);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.url.empty());
}

}  // namespace
}  // namespace douse
