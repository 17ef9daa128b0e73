/*
 * Fetches web addresses on a worker thread and hands the answers back on the main thread. A get
 * stores the callback in a main-thread table under a new id and queues a transfer; the worker runs
 * it through a libcurl multi handle and queues a response with the same id; a begin-frame hook
 * matches the two and calls back. Cancelling removes the table entry, so an answer that still
 * arrives finds nobody and is dropped. The queues between the threads and the stop flag share one
 * mutex.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/shared_library.h"
#include "platform/engine.h"

namespace eng {
namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// libcurl and what it brings (TLS, Kerberos, LDAP: about 25 libraries) are loaded when the
// first request is made, not at every start: most starts fetch nothing before the first
// frame, and many (offline, headless) fetch nothing at all.
struct Curl {
  // decltype takes only the types from the curl header, so nothing here links against the library.
  // The pointers may be called only when error is empty.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  std::string error;  // why it could not be loaded; empty when loaded
};

// Loaded once per process, on the main thread, by the first request.
const Curl& curl() {
  // A failed load is kept like a good one, so it is not tried again in this process.
  static const Curl api = [] {
    Curl c;
    void* lib = openSharedLibrary("libcurl.so.4", "network", c.error);
    if (!lib) return c;
    bool all = true;
    // The call stands left of &&, so the remaining symbols are still bound after one is missing.
    auto bind = [&](auto& fn, const char* name) { all = bindSymbol(lib, fn, name) && all; };
    bind(c.global_init, "curl_global_init");
    bind(c.easy_init, "curl_easy_init");
    bind(c.easy_setopt, "curl_easy_setopt");
    bind(c.easy_getinfo, "curl_easy_getinfo");
    bind(c.easy_strerror, "curl_easy_strerror");
    bind(c.easy_cleanup, "curl_easy_cleanup");
    bind(c.multi_init, "curl_multi_init");
    bind(c.multi_add_handle, "curl_multi_add_handle");
    bind(c.multi_remove_handle, "curl_multi_remove_handle");
    bind(c.multi_perform, "curl_multi_perform");
    bind(c.multi_info_read, "curl_multi_info_read");
    bind(c.multi_poll, "curl_multi_poll");
    bind(c.multi_wakeup, "curl_multi_wakeup");
    bind(c.multi_cleanup, "curl_multi_cleanup");
    if (!all) {
      c.error =
          "the network library libcurl.so.4 is too old (curl_multi_poll and "
          "curl_multi_wakeup are needed)";
      return c;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl did not start";
    return c;
  }();
  return api;
}

uint64_t nextRequestId() {
  // Starts at 1, which leaves 0 free to mean "no request" in HttpRequest.
  static uint64_t next = 1;  // main thread only
  return next++;
}

// One transfer, owned by the worker from the moment it is queued.
struct Transfer {
  uint64_t id = 0;
  std::string url;
  HttpOptions options;
  CURL* easy = nullptr;
  std::string body;
  // Tells an abort by appendBody from other write errors, which libcurl reports with the same
  // code.
  bool overCap = false;
  // libcurl writes here during the transfer and holds pointers to this object, so it must stay at
  // one address; moving its unique_ptr between lists does not move it.
  char errorText[CURL_ERROR_SIZE] = {};
};

// Called by libcurl on the worker for each piece of the body. With a cap of 10 and 8 bytes held, 2
// more are accepted, but 3 make 11 and end the transfer. The check is needed besides
// CURLOPT_MAXFILESIZE_LARGE because the size may not be known in advance.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->options.maxBodyBytes) {
    t->overCap = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

std::string tooLargeText(const HttpOptions& o) {
  return "the answer is larger than " + std::to_string(o.maxBodyBytes) + " bytes";
}

}  // namespace

namespace {
// Read when an Http is constructed, so a change leaves existing instances as they are.
std::atomic<bool> awaitAnswersForNew{false};
}  // namespace

struct HttpRequest::Core {
  struct Waiting {
    Http::Callback done;
    ObjectId owner;
    // Keeps "no owner given", which is delivered, apart from "owner gone", which is dropped.
    bool owned = false;
    std::chrono::steady_clock::time_point deadline;  // its time limit, and the worker's poll
  };
  // Main thread only.
  std::unordered_map<uint64_t, Waiting> waiting;

  // Shared with the worker, under `mutex`.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::vector<uint64_t> cancelled;
  std::vector<std::pair<uint64_t, HttpResponse>> finished;
  std::condition_variable answered;  // a transfer has finished
  bool stop = false;

  bool started = false;    // main thread
  CURLM* multi = nullptr;  // used by the worker; curl_multi_wakeup from any thread
  std::thread worker;

  // Erasing the entry first stops the callback even when the answer is already in finished. An
  // unknown, completed or zero id ends here without bothering the worker.
  void cancel(uint64_t id) {
    if (waiting.erase(id) == 0) return;
    {
      std::lock_guard lock(mutex);
      cancelled.push_back(id);
    }
    if (multi) curl().multi_wakeup(multi);
  }

  // Main thread: loads libcurl and starts the worker at the first request. False (with
  // `curl().error` saying why) when the library cannot be had.
  bool start() {
    // Tried once. After a failure multi stays null, so later requests fail at once without another
    // warning.
    if (!started) {
      started = true;
      if (!curl().error.empty()) {
        Log::warning(curl().error);
        return false;
      }
      multi = curl().multi_init();
      // Started after multi is set, so the worker can read it without the mutex.
      if (multi) worker = std::thread([this] { run(); });
    }
    return multi != nullptr;
  }

  void finish(std::unique_ptr<Transfer> t, HttpResponse r) {
    {
      std::lock_guard lock(mutex);
      finished.emplace_back(t->id, std::move(r));
    }
    answered.notify_all();
  }

  // Prepares the easy handle and adds it to multi. On false the handle may already exist, and the
  // caller has to release it.
  bool setUp(Transfer& t) {
    t.easy = curl().easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    // A redirect may not take an https request down to plain http.
    const char* redirects = startsWithNoCase(t.url, "https://") ? "https" : "http,https";
    // One refused option fails the whole request, so a transfer never starts without its limits,
    // certificate checks or protocol lists. CURLOPT_NOSIGNAL keeps libcurl from using signals, as
    // a program with several threads needs.
    bool ok =
        curl().easy_setopt(e, CURLOPT_URL, t.url.c_str()) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, redirects) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_MAXREDIRS, t.options.maxRedirects) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.options.connectTimeoutMs) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, t.options.totalTimeoutMs) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                           static_cast<curl_off_t>(t.options.maxBodyBytes)) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText) == CURLE_OK &&
        curl().easy_setopt(e, CURLOPT_PRIVATE, &t) == CURLE_OK;
    return ok && curl().multi_add_handle(multi, e) == CURLM_OK;
  }

  // Has to run before release, as the status is read from the easy handle. A status such as 404
  // sets httpError and keeps the body, while a failed transfer sets networkError.
  static HttpResponse responseOf(Transfer& t, CURLcode code) {
    HttpResponse r;
    curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    r.body = std::move(t.body);
    // Tested first, because going over the cap also gives a failing code, whose own text would not
    // name the limit.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      r.networkError = true;
      r.error = tooLargeText(t.options);
    } else if (code != CURLE_OK) {
      r.networkError = true;
      r.error = t.errorText[0] ? t.errorText : curl().easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
      r.httpError = true;
      r.error = "HTTP error " + std::to_string(r.status);
    }
    return r;
  }

  static void release(Transfer& t, CURLM* multi) {
    if (!t.easy) return;
    // The handle must leave multi before it is cleaned up.
    curl().multi_remove_handle(multi, t.easy);
    curl().easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  // The worker's loop: take over new and cancelled requests, advance the transfers, pass on those
  // that ended, then sleep until there is something to do.
  void run() {
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> added;
      std::vector<uint64_t> dropped;
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        // The lists are swapped out under the lock, so set-up and network work do not hold up the
        // main thread.
        added.swap(incoming);
        dropped.swap(cancelled);
      }
      for (auto& t : added) {
        if (setUp(*t)) {
          active.push_back(std::move(t));
        } else {
          release(*t, multi);
          HttpResponse r;
          r.networkError = true;
          r.error = "the request could not be set up";
          finish(std::move(t), std::move(r));
        }
      }
      // Done after the additions: a request made and cancelled between two rounds is in both
      // lists, and in the other order it would not be found and would run on.
      for (uint64_t id : dropped) {
        auto it = std::find_if(active.begin(), active.end(),
                               [id](const std::unique_ptr<Transfer>& t) { return t->id == id; });
        if (it == active.end()) continue;
        release(**it, multi);
        active.erase(it);
      }

      int running = 0;
      curl().multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* m = curl().multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(
            active.begin(), active.end(),
            [e = m->easy_handle](const std::unique_ptr<Transfer>& t) { return t->easy == e; });
        if (it == active.end()) continue;
        std::unique_ptr<Transfer> t = std::move(*it);
        active.erase(it);
        // The message is read before release, because removing the handle makes m invalid.
        HttpResponse r = responseOf(*t, m->data.result);
        release(*t, multi);
        finish(std::move(t), std::move(r));
      }
      // Sleeps for up to a second, or until there is traffic or a multi_wakeup. A wakeup sent
      // before the poll begins still ends it at once, so work queued since the swap is not left
      // waiting.
      curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : active) release(*t, multi);
  }
};

HttpRequest::HttpRequest(HttpRequest&& o) noexcept
    : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}

HttpRequest& HttpRequest::operator=(HttpRequest&& o) noexcept {
  if (this != &o) {
    // Assigning over a pending request cancels it.
    cancel();
    core_ = std::move(o.core_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

HttpRequest::~HttpRequest() {
  // The caller must keep the returned object for as long as it wants the answer; ignoring the
  // result of get cancels the request at once.
  cancel();
}

void HttpRequest::cancel() {
  if (auto core = core_.lock()) core->cancel(id_);
  core_.reset();
  id_ = 0;
}

bool HttpRequest::pending() const {
  auto core = core_.lock();
  // Turns false just before the callback runs, since deliver removes the entry first.
  return core && core->waiting.count(id_) != 0;
}

void Http::setAwaitAnswers(bool on) {
  awaitAnswersForNew = on;
}

Http::Http(Engine& engine)
    : engine_(engine), await_(awaitAnswersForNew), core_(std::make_shared<HttpRequest::Core>()) {
  hook_ = engine_.addHook(Engine::Phase::BeginFrame, [this] { deliver(); });
}

Http::~Http() {
  engine_.removeHook(hook_);
  if (!core_->multi) return;  // never started
  {
    std::lock_guard lock(core_->mutex);
    core_->stop = true;
  }
  // Wake, join, then clean up: the worker uses multi until it ends. Answers not yet delivered are
  // dropped with their callbacks.
  curl().multi_wakeup(core_->multi);
  core_->worker.join();
  curl().multi_cleanup(core_->multi);
  core_->multi = nullptr;
}

Http& Http::instance() {
  return Engine::get().service<Http>();
}

HttpRequest Http::get(const std::string& url, Callback done, ObjectId owner,
                      const HttpOptions& options) {
  uint64_t id = nextRequestId();
  // Limits only how long awaitAnswers blocks: a total limit of 5000 ms gives 7000 ms, and a
  // negative one counts as 0.
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(std::max(options.totalTimeoutMs, 0L) + 2000);
  core_->waiting[id] = {std::move(done), owner, !owner.isNull(), deadline};
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->url = url;
  t->options = options;
  // Checked first, so an address with another scheme does not load libcurl.
  bool web = startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
  bool started = web && core_->start();
  {
    std::lock_guard lock(core_->mutex);
    if (started) {
      core_->incoming.push_back(std::move(t));
    } else {
      // A failure takes the same way as an answer, so the callback does not run inside get.
      HttpResponse r;
      r.networkError = true;
      r.error = web ? curl().error : "only http and https addresses are fetched";
      if (r.error.empty()) r.error = "the network could not be started";
      core_->finished.emplace_back(id, std::move(r));
    }
  }
  if (started) curl().multi_wakeup(core_->multi);
  return HttpRequest(core_, id);
}

size_t Http::pendingCount() const {
  return core_->waiting.size();
}

// Blocks the frame until each waiting request has an answer or is past its deadline. Every pass
// looks for the earliest deadline still open and sleeps no longer than that. The mutex is held
// from the scan to the wait, so an answer cannot slip in between unnoticed.
void Http::awaitAnswers() {
  std::unique_lock lock(core_->mutex);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> until;
    for (const auto& [id, w] : core_->waiting) {
      if (w.deadline <= now) continue;  // left to arrive in its own time
      bool in = std::any_of(core_->finished.begin(), core_->finished.end(),
                            [id = id](const auto& f) { return f.first == id; });
      if (!in && (!until || w.deadline < *until)) until = w.deadline;
    }
    if (!until) return;
    core_->answered.wait_until(lock, *until);
  }
}

void Http::deliver() {
  if (await_ && !core_->waiting.empty()) awaitAnswers();
  // Swapped out so that callbacks run without the mutex; they may call get or cancel, which lock
  // it.
  std::vector<std::pair<uint64_t, HttpResponse>> done;
  {
    std::lock_guard lock(core_->mutex);
    done.swap(core_->finished);
  }
  for (auto& [id, response] : done) {
    // Looked up anew for each answer, because an earlier callback may have cancelled a later
    // request.
    auto it = core_->waiting.find(id);
    if (it == core_->waiting.end()) continue;  // cancelled
    // Taken out before the call, as the callback may start requests and so change the table under
    // the iterator.
    HttpRequest::Core::Waiting w = std::move(it->second);
    core_->waiting.erase(it);
    if (w.owned && !ObjectTable::get(w.owner)) continue;
    try {
      w.done(response);
    } catch (const std::exception& e) {
      Log::error("HTTP completion failed: ", e.what());
    }
  }
}

}  // namespace eng
