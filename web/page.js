// The page's half of the web build, run before the game's own script (emcc --pre-js): the
// data folder kept in IndexedDB, the safe-area insets, the back gesture and the pause while
// the tab is hidden. Module is the game's module object, set up by index.html.

// The data folder: read from IndexedDB before the game starts, written back after each
// change the progress store commits and when the tab is hidden or closed. `committed`
// counts the changes asked to be kept, `persisted` how many of them IndexedDB holds.
Module.douseData = {
  committed: 0,
  persisted: 0,
  running: false,
  failures: 0,
  sync: function () {
    this.committed++;
    this.flush();
  },
  flush: function () {
    var data = this;
    if (data.running || data.persisted >= data.committed) return;
    data.running = true;
    var upTo = data.committed;
    FS.syncfs(false, function (err) {
      data.running = false;
      if (err) {
        data.failures++;
        console.warn("douse: the progress could not be saved in the browser's storage: " + err);
        if (data.failures < 5) setTimeout(function () { data.flush(); }, 200 * data.failures);
        return;
      }
      data.failures = 0;
      data.persisted = Math.max(data.persisted, upTo);
      data.flush();
    });
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("douse-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("douse: the saved progress could not be read from the browser's storage: " + err);
    removeRunDependency("douse-data");
  });
});

Module.dousePage = (function () {
  // The CSS safe-area insets, read from an element padded by them (left, top, right, bottom).
  var probe = null;
  var insets = [0, 0, 0, 0];
  function measure() {
    if (!probe) {
      probe = document.createElement("div");
      probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
        "env(safe-area-inset-bottom) env(safe-area-inset-left)";
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    insets = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom].map(function (v) {
      return parseFloat(v) || 0;
    });
  }
  window.addEventListener("resize", measure);
  window.addEventListener("orientationchange", measure);

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  var heldAudio = false;
  function visibility() {
    var hidden = document.visibilityState === "hidden";
    if (Module._douse_page_hidden && Module.calledRun) Module._douse_page_hidden(hidden ? 1 : 0);
    var ctx = audioContext();
    if (hidden) {
      heldAudio = !!ctx && ctx.state === "running";
      if (heldAudio) ctx.suspend();
      Module.douseData.flush();
    } else if (heldAudio && ctx) {
      heldAudio = false;
      ctx.resume();
    }
  }
  document.addEventListener("visibilitychange", visibility);
  window.addEventListener("pagehide", function () { Module.douseData.flush(); });

  // The back gesture: one extra history entry, taken back at each press.
  window.addEventListener("load", function () { history.pushState({ douse: 1 }, ""); });
  window.addEventListener("popstate", function () {
    if (Module._douse_page_back && Module.calledRun) Module._douse_page_back();
    history.pushState({ douse: 1 }, "");
  });

  return {
    // Frames shown, and when the first was (ms from navigation): what budgets are read from.
    frames: 0,
    firstFrameMs: 0,
    frameShown: function () {
      if (this.frames++ === 0) this.firstFrameMs = performance.now();
    },
    inset: function (side) {
      if (!probe) measure();
      return insets[side];
    },
    cssWidth: function () {
      var c = Module.canvas;
      return c ? c.getBoundingClientRect().width : 0;
    },
  };
})();
