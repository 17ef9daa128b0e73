// HTTP GET against a real server on the loopback address: results, limits, redirects, and
// the rule that results come back on the main thread only to owners that still exist.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <optional>
#include <thread>

#include "platform/net/http.h"
#include "platform/net/local_http_server.h"
#include "platform/scene/game_object.h"
#include "test_support.h"

using namespace eng;
using testing::HasSubstr;
using testing_support::LocalHttpServer;

namespace {

class HttpTest : public testing_support::EngineTest {
 protected:
  // Sends a GET and runs frames until its callback has run (5 s of real time at most).
  std::optional<HttpResponse> fetch(const std::string& url, const HttpOptions& options = {}) {
    // Stays empty when the callback has not run in time, which is why callers assert has_value()
    // before looking at the response.
    std::optional<HttpResponse> got;
    HttpRequest req = Http::instance().get(
        url,
        [&](const HttpResponse& r) {
          EXPECT_EQ(std::this_thread::get_id(), mainThread_) << "completion off the main thread";
          got = r;
        },
        {}, options);
    runUntil([&] { return got.has_value(); });
    return got;
  }

  // Running frames lets completions reach the main thread, and the short sleep leaves the transfer
  // time to progress. The limit is real time, independent of the test clock. Running out of time
  // is not reported, so callers must check the result themselves.
  template <class F>
  void runUntil(F done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::thread::id mainThread_ = std::this_thread::get_id();
};

// httpError means a reply arrived with a failing status and its body is kept; networkError means
// no usable reply. bodySize is compared only for rows that succeed or have httpError set.
struct StatusCase {
  const char* name;
  LocalHttpServer::Reply reply;
  bool ok;
  bool httpError;
  bool networkError;
  size_t bodySize;
  const char* errorText;
};

TEST_F(HttpTest, StatusBodyAndSizeCap) {
  // The cap is 64 * 1024 = 65536 bytes; the two bodies are exactly that and one byte more, to
  // catch a limit that is off by one.
  const std::string atCap(64 * 1024, 'a');
  const std::string overCap(64 * 1024 + 1, 'b');
  const StatusCase cases[] = {
      {"200", {200, "{\"a\":1}"}, true, false, false, 7, ""},
      {"404 keeps its body", {404, "not here"}, false, true, false, 8, "HTTP error 404"},
      {"500", {500, "boom"}, false, true, false, 4, "HTTP error 500"},
      {"body of exactly the cap", {200, atCap}, true, false, false, atCap.size(), ""},
      {"body over the cap, announced", {200, overCap}, false, false, true, 0, "larger than 65536"},
      {"body over the cap, not announced", LocalHttpServer::Reply(200, overCap).withoutLength(),
       false, false, true, 0, "larger than 65536"},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A server gives the one reply it was built with, so each case starts its own.
    LocalHttpServer server(c.reply);
    std::optional<HttpResponse> r = fetch(server.url("/x"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->ok(), c.ok);
    EXPECT_EQ(r->httpError, c.httpError);
    EXPECT_EQ(r->networkError, c.networkError);
    if (c.ok || c.httpError) {
      EXPECT_EQ(r->status, c.reply.status);
      EXPECT_EQ(r->body.size(), c.bodySize);
    } else {
      EXPECT_LE(r->body.size(), 64u * 1024) << "an over-long body is never handed on whole";
    }
    EXPECT_THAT(r->error, HasSubstr(c.errorText));
    // The empty errorText of a successful row matches any string, so the absence of an error needs
    // its own check.
    if (c.ok) {
      EXPECT_TRUE(r->error.empty());
    }
  }
}

TEST_F(HttpTest, NoServerTimeoutAndRefusedAddresses) {
  std::optional<HttpResponse> refused =
      fetch("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/x");
  ASSERT_TRUE(refused.has_value());
  EXPECT_TRUE(refused->networkError);
  EXPECT_EQ(refused->status, 0);
  EXPECT_FALSE(refused->error.empty());

  LocalHttpServer silent({200, "late"});
  // The reply is held back, so the 200 ms limit ends the request long before the 5 s that fetch
  // waits.
  silent.hold();
  HttpOptions quick;
  quick.totalTimeoutMs = 200;
  std::optional<HttpResponse> timedOut = fetch(silent.url("/x"), quick);
  ASSERT_TRUE(timedOut.has_value());
  EXPECT_TRUE(timedOut->networkError);
  EXPECT_TRUE(timedOut->body.empty());
  silent.release();

  // Addresses that are not http, including those with no scheme or no text, still get their
  // callback, with networkError set, so a caller is not left waiting.
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                          "127.0.0.1/no-scheme", ""}) {
    SCOPED_TRACE(url);
    std::optional<HttpResponse> r = fetch(url);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->networkError);
    EXPECT_TRUE(r->body.empty());
  }
}

TEST_F(HttpTest, RedirectsAreFollowedWithinLimitsAndOnlyToHttp) {
  LocalHttpServer target({200, "{\"moved\":true}"});
  LocalHttpServer hop(LocalHttpServer::Reply(302, "").redirectTo(target.url("/final")));
  std::optional<HttpResponse> followed = fetch(hop.url("/start"));
  ASSERT_TRUE(followed.has_value());
  EXPECT_TRUE(followed->ok()) << followed->error;
  EXPECT_EQ(followed->body, "{\"moved\":true}");

  // The server redirects to itself without end. The first request plus one for each allowed
  // redirect reach it, and then the client gives up.
  LocalHttpServer loop(LocalHttpServer::Reply(302, "").redirectTo("/again"));
  std::optional<HttpResponse> looped = fetch(loop.url("/again"));
  ASSERT_TRUE(looped.has_value());
  EXPECT_FALSE(looped->ok());
  EXPECT_EQ(loop.requests(), 1 + HttpOptions{}.maxRedirects);

  // The first address is plain http, so this passes only if the scheme is checked again for the
  // redirect target.
  LocalHttpServer toFile(LocalHttpServer::Reply(302, "").redirectTo("file:///etc/hostname"));
  std::optional<HttpResponse> local = fetch(toFile.url("/x"));
  ASSERT_TRUE(local.has_value());
  EXPECT_TRUE(local->networkError);
  EXPECT_TRUE(local->body.empty());
}

TEST_F(HttpTest, ResultsForGoneOwnersOrCancelledRequestsAreDropped) {
  // Each request has its own server holding its reply, so all three are still under way when the
  // owner is destroyed and one handle is cancelled.
  LocalHttpServer forOwned({200, "{}"}), forCancelled({200, "{}"}), forKept({200, "{}"});
  for (LocalHttpServer* s : {&forOwned, &forCancelled, &forKept}) s->hold();
  GameObject* owner = GameObject::create("Owner");
  int ownedCalls = 0, cancelledCalls = 0, keptCalls = 0;
  HttpRequest owned = Http::instance().get(
      forOwned.url("/"), [&](const HttpResponse&) { ++ownedCalls; }, owner->id());
  HttpRequest cancelled =
      Http::instance().get(forCancelled.url("/"), [&](const HttpResponse&) { ++cancelledCalls; });
  HttpRequest kept;
  {
    HttpRequest moved =
        Http::instance().get(forKept.url("/"), [&](const HttpResponse&) { ++keptCalls; });
    kept = std::move(moved);  // the end of the moved-from handle must not cancel it
  }
  // Without this wait a request could be dropped before it was sent, and the case of an answer
  // arriving too late would not be tested.
  for (LocalHttpServer* s : {&forOwned, &forCancelled, &forKept})
    ASSERT_TRUE(s->waitForRequests(1));
  GameObject::destroy(owner);
  cancelled.cancel();
  // A frame passes before the answers are let go, so the destruction and the cancel come first.
  frames(1);
  for (LocalHttpServer* s : {&forOwned, &forCancelled, &forKept}) s->release();
  ASSERT_TRUE(forOwned.waitForReplies(1));
  runUntil([&] { return Http::instance().pendingCount() == 0; });  // delivered or dropped
  // Extra frames give a wrongly delivered or repeated callback the chance to show up before the
  // counts are compared.
  frames(3);
  EXPECT_EQ(keptCalls, 1);
  EXPECT_EQ(ownedCalls, 0) << "the owner was gone when the answer came";
  EXPECT_EQ(cancelledCalls, 0);
  EXPECT_FALSE(owned.pending());
  EXPECT_FALSE(cancelled.pending());
  EXPECT_EQ(Http::instance().pendingCount(), 0u);
}

// Headless runs: a frame starts only once each answer in flight is in, so that it comes at
// the frame after its request however slow the server is, up to the request's own limit.
TEST_F(HttpTest, AwaitedAnswersComeAtTheNextFrameOrAtTheirTimeLimit) {
  Http::setAwaitAnswers(true);  // this engine's client is made below, with the setting
  struct Off {
    ~Off() { Http::setAwaitAnswers(false); }
  } off;
  using Clock = std::chrono::steady_clock;
  LocalHttpServer server({200, "late"});
  server.hold();
  std::thread releaser([&] {
    if (server.waitForRequests(1)) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.release();
  });
  std::optional<HttpResponse> got;
  HttpRequest slow =
      Http::instance().get(server.url("/slow"), [&](const HttpResponse& r) { got = r; });
  frames(1);  // held at its start until the answer is in
  releaser.join();
  ASSERT_TRUE(got.has_value()) << "the frame did not wait for the answer";
  EXPECT_EQ(got->body, "late");

  // A cancelled request holds nothing; one past its own time limit holds no longer.
  server.hold();
  HttpRequest dropped = Http::instance().get(server.url("/dropped"), [](const HttpResponse&) {});
  dropped.cancel();
  got.reset();
  HttpOptions quick;
  quick.totalTimeoutMs = 300;
  Clock::time_point start = Clock::now();
  HttpRequest limited = Http::instance().get(
      server.url("/limited"), [&](const HttpResponse& r) { got = r; }, {}, quick);
  frames(2);
  const auto waited = Clock::now() - start;
  server.release();
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->networkError) << got->error;
  // The network library times the limit on its own clock from its own start: allow it a
  // little early against ours.
  EXPECT_GE(waited, std::chrono::milliseconds(250)) << "did not wait for the request";
  EXPECT_LT(waited, std::chrono::seconds(3)) << "held past the request's own limit";
}

}  // namespace

namespace {

bool curlLoaded() {
  void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

// The network library is loaded by the first request, not at every start: a start that
// fetches nothing does not pay for it (about 25 libraries).
TEST_F(HttpTest, TheNetworkLibraryIsLoadedByTheFirstRequest) {
  // CTest runs each test in a process of its own; a whole-binary run may have loaded it.
  if (curlLoaded()) GTEST_SKIP() << "an earlier test of this process made a request";
  frames(3);
  EXPECT_FALSE(curlLoaded()) << "loaded with the engine";
  LocalHttpServer server({200, "hello"});
  std::optional<HttpResponse> r = fetch(server.url("/x"));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->body, "hello");
  EXPECT_TRUE(curlLoaded());
}

}  // namespace
