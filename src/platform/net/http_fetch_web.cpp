// HTTP GET in a web page: the browser's fetch (emscripten_fetch) instead of libcurl. The
// page has one thread; the browser calls back between frames, and the answers are handed
// on at the start of the next frame, as on the desktop. Redirects, TLS and the page's
// cross-origin rules are the browser's: a server on another origin must send CORS headers.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/net/http.h"

namespace eng {
namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

uint64_t nextRequestId() {
  static uint64_t next = 1;
  return next++;
}

}  // namespace

struct HttpRequest::Core {
  struct Waiting {
    Http::Callback done;
    ObjectId owner;
    bool owned = false;
  };
  std::unordered_map<uint64_t, Waiting> waiting;
  std::unordered_map<uint64_t, emscripten_fetch_t*> inFlight;
  std::vector<std::pair<uint64_t, HttpResponse>> finished;

  // Closing a fetch in flight calls its error handler at once; that call finds the fetch
  // no longer in flight and leaves it alone.
  void close(uint64_t id) {
    auto it = inFlight.find(id);
    if (it == inFlight.end()) return;
    emscripten_fetch_t* f = it->second;
    inFlight.erase(it);
    emscripten_fetch_close(f);
  }

  void cancel(uint64_t id) {
    if (waiting.erase(id) == 0) return;
    close(id);
  }

  struct Ticket {
    std::weak_ptr<HttpRequest::Core> core;
    uint64_t id = 0;
    size_t maxBodyBytes = 0;
  };

  static void answered(emscripten_fetch_t* f);
};

void HttpRequest::Core::answered(emscripten_fetch_t* f) {
  auto* ticket = static_cast<Ticket*>(f->userData);
  auto core = ticket->core.lock();
  if (!core || core->inFlight.erase(ticket->id) == 0) {  // cancelled: its closer frees it
    delete ticket;
    return;
  }
  HttpResponse r;
  r.status = f->status == static_cast<unsigned short>(-1) ? 0 : f->status;
  if (f->numBytes > ticket->maxBodyBytes) {
    r.networkError = true;
    r.error = "the answer is larger than " + std::to_string(ticket->maxBodyBytes) + " bytes";
  } else {
    if (f->data) r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    if (r.status == 0) {
      r.networkError = true;
      r.error = f->statusText[0] ? f->statusText
                                 : "no answer (offline, refused or not allowed "
                                   "across origins)";
    } else if (r.status < 200 || r.status > 299) {
      r.httpError = true;
      r.error = "HTTP error " + std::to_string(r.status);
    }
  }
  core->finished.emplace_back(ticket->id, std::move(r));
  delete ticket;
  emscripten_fetch_close(f);
}

HttpRequest::HttpRequest(HttpRequest&& o) noexcept
    : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}

HttpRequest& HttpRequest::operator=(HttpRequest&& o) noexcept {
  if (this != &o) {
    cancel();
    core_ = std::move(o.core_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

HttpRequest::~HttpRequest() {
  cancel();
}

void HttpRequest::cancel() {
  if (auto core = core_.lock()) core->cancel(id_);
  core_.reset();
  id_ = 0;
}

bool HttpRequest::pending() const {
  auto core = core_.lock();
  return core && core->waiting.count(id_) != 0;
}

// A page is never headless: its frames never wait for answers.
void Http::setAwaitAnswers(bool) {}

Http::Http(Engine& engine) : engine_(engine), core_(std::make_shared<HttpRequest::Core>()) {
  (void)await_;  // a page never waits for answers
  hook_ = engine_.addHook(Engine::Phase::BeginFrame, [this] { deliver(); });
}

Http::~Http() {
  engine_.removeHook(hook_);
  std::vector<uint64_t> ids;
  for (const auto& [id, f] : core_->inFlight) ids.push_back(id);
  for (uint64_t id : ids) core_->close(id);
}

Http& Http::instance() {
  return Engine::get().service<Http>();
}

HttpRequest Http::get(const std::string& url, Callback done, ObjectId owner,
                      const HttpOptions& options) {
  uint64_t id = nextRequestId();
  core_->waiting[id] = {std::move(done), owner, !owner.isNull()};
  if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
    HttpResponse r;
    r.networkError = true;
    r.error = "only http and https addresses are fetched";
    core_->finished.emplace_back(id, std::move(r));
    return HttpRequest(core_, id);
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(options.totalTimeoutMs, 0L));
  attr.onsuccess = HttpRequest::Core::answered;
  attr.onerror = HttpRequest::Core::answered;
  attr.userData = new HttpRequest::Core::Ticket{core_, id, options.maxBodyBytes};
  // Registered before the fetch starts: a fetch that fails at once answers inside the call.
  core_->inFlight[id] = nullptr;
  emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
  if (auto it = core_->inFlight.find(id); it != core_->inFlight.end()) it->second = f;
  return HttpRequest(core_, id);
}

size_t Http::pendingCount() const {
  return core_->waiting.size();
}

void Http::awaitAnswers() {}

void Http::deliver() {
  std::vector<std::pair<uint64_t, HttpResponse>> done;
  done.swap(core_->finished);
  for (auto& [id, response] : done) {
    auto it = core_->waiting.find(id);
    if (it == core_->waiting.end()) continue;  // cancelled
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
