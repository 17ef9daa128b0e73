// The web page in Debian's chromium, driven by puppeteer-core (which never downloads a
// browser of its own). usage: node e2e.js SITE REFERENCE_SHOTS [NAME ...]
// Each test below runs in a fresh profile; a failure prints what went wrong and the run
// ends with status 1.

"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { serve, launch, close, openGame, waitLine, within, PHONE } = require("./page_driver");

const [site, shots, ...only] = process.argv.slice(2);
const here = __dirname;
// Screenshots of one screen from the two builds differ in antialiasing and font hinting
// only: at most this mean difference per channel (of 255), and this share of pixels whose
// largest channel difference is over 64.
const SHOT_MEAN = 4.0;
const SHOT_FAR = 0.03;

function script(name) {
  return fs.readFileSync(path.join(here, name), "utf8");
}

// A screen point of the game (720x1280, origin bottom-left) in the page's CSS pixels.
function cssPoint(x, y) {
  return [x / PHONE.deviceScaleFactor, (1280 - y) / PHONE.deviceScaleFactor];
}

// The screen point a line "script: ... at X,Y" names.
function tapPoint(line) {
  const m = / at (\d+),(\d+)/.exec(line);
  assert.ok(m, "no point in " + line);
  return [Number(m[1]), Number(m[2])];
}

// Mean and far-pixel share of two PNGs of the same size, decoded and compared in a page.
async function compareShots(browser, a, b) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b) => {
      async function pixels(b64) {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, c.width, c.height);
      }
      const [pa, pb] = [await pixels(a), await pixels(b)];
      if (pa.width !== pb.width || pa.height !== pb.height)
        return { size: [pa.width, pa.height, pb.width, pb.height] };
      let sum = 0, far = 0;
      for (let i = 0; i < pa.data.length; i += 4) {
        let most = 0;
        for (let k = 0; k < 3; k++) {
          const d = Math.abs(pa.data[i + k] - pb.data[i + k]);
          sum += d;
          most = Math.max(most, d);
        }
        if (most > 64) far++;
      }
      const n = pa.width * pa.height;
      return { mean: sum / (3 * n), far: far / n };
    }, a.toString("base64"), b.toString("base64"));
  } finally {
    await page.close();
  }
}

async function expectLike(browser, name, webShot) {
  const ref = fs.readFileSync(path.join(shots, name));
  const d = await compareShots(browser, webShot, ref);
  fs.writeFileSync(path.join(shots, "web_" + name), webShot);
  console.log(`  ${name}: mean difference ${d.mean?.toFixed(2)}, far pixels ${(100 * d.far).toFixed(2)} %`);
  assert.ok(!d.size, `${name}: sizes differ ${d.size}`);
  assert.ok(d.mean <= SHOT_MEAN && d.far <= SHOT_FAR,
    `${name} differs from the desktop's: mean ${d.mean}, far ${d.far} (see web_${name} in ${shots})`);
}

async function readFile(page, file) {
  return Buffer.from(await page.evaluate((f) => Array.from(FS.readFile(f)), file));
}

// Lines that say the store lost or could not keep something.
const STORE_TROUBLE = /progress store|set aside|damaged|not being saved|could not be (saved|read)/;

const tests = {
  // Consent, Home, the section map and level 1 won by a real tap at the right moment; the
  // screens match the desktop's; after a reload the store has the consent and the result.
  async firstRun(base) {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await openGame(page, base, [["--offline"], ["--log-level", "info"], ["--script", "/tmp/first.jsonl"]],
                     { "/tmp/first.jsonl": script("first_run.jsonl"), "/tmp/reopen.jsonl": script("reopen.jsonl") });
      const consent = await waitLine(page, "script: tap consent");
      const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(canvas, [720, 1280], "the canvas has the viewport's device pixels");
      await expectLike(browser, "01_consent.png", await page.screenshot());
      // The consent screen's Accept, by touch: it is also the tap that lets sound start.
      await page.touchscreen.tap(...cssPoint(...tapPoint(consent)));
      const block = await waitLine(page, "script: tap block");
      const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
      assert.equal(audio, "running", "sound runs after the first tap");
      await expectLike(browser, "02_home.png", await readFile(page, "/tmp/02_home.png"));
      await expectLike(browser, "03_level.png", await readFile(page, "/tmp/03_level.png"));
      await page.touchscreen.tap(...cssPoint(...tapPoint(block)));
      await waitLine(page, "script: first run done");
      // Reopened: the saved consent and level.
      await openGame(page, base, [["--offline"], ["--log-level", "info"], ["--script", "/tmp/reopen.jsonl"]]);
      await waitLine(page, "script: reopen done");
    } finally {
      await close(browser);
    }
  },

  // The canvas fills the viewport at its pixel ratio at any shape, and follows a rotation;
  // Escape and the browser's back gesture are the game's back key (each closes the settings
  // dialog).
  async shapesAndBack(base) {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await openGame(page, base, [["--offline"], ["--log-level", "info"], ["--script", "/tmp/back.jsonl"]],
                     { "/tmp/back.jsonl": script("back.jsonl") });
      await waitLine(page, "script: settings open");
      await page.keyboard.press("Escape");
      await waitLine(page, "script: closed by Escape");
      await page.waitForTimeout(1200);  // the dialog open again
      await page.goBack();
      await waitLine(page, "script: closed by the back gesture");
      for (const v of [{ width: 640, height: 360, deviceScaleFactor: 2 }, { width: 412, height: 915, deviceScaleFactor: 2.625 },
                       { width: 1024, height: 768, deviceScaleFactor: 1 }, PHONE]) {
        await page.setViewport({ ...PHONE, ...v });
        await page.waitForFunction((w, h) => Math.abs(Module.canvas.width - w) <= 1 && Math.abs(Module.canvas.height - h) <= 1,
                                   { timeout: 5000 }, Math.floor(v.width * v.deviceScaleFactor), Math.floor(v.height * v.deviceScaleFactor))
          .catch(async () => {
            throw new Error(`the canvas is ${await page.evaluate(() => [Module.canvas.width, Module.canvas.height])} in a ${v.width}x${v.height} viewport at ${v.deviceScaleFactor}`);
          });
      }
    } finally {
      await close(browser);
    }
  },

  // The CSS safe-area insets become the game's safe area, also when they change (a rotation):
  // a top inset of 40 CSS pixels moves Home's settings button 80 screen pixels down. A
  // headless browser has no cut-outs, so the test gives the page's measure its own.
  async safeArea(base) {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await openGame(page, base, [["--scene", "Home"], ["--offline"], ["--log-level", "info"], ["--script", "/tmp/safe.jsonl"]],
                     { "/tmp/safe.jsonl": script("safe_area.jsonl") });
      const [, before] = tapPoint(await waitLine(page, "script: settings before"));
      await page.evaluate(() => { Module.dousePage.inset = (side) => (side === 1 ? 40 : 0); });
      const [, after] = tapPoint(await waitLine(page, "script: settings after"));
      assert.equal(before - after, 80, `the button moved from ${before} to ${after}`);
    } finally {
      await close(browser);
    }
  },

  // A hidden tab holds its sound and stands still (a winning tap made then wins only once
  // it shows again); shown, the sound runs again. The page is told it is hidden as a
  // browser tells it, with visibilityState and a visibilitychange event.
  async hiddenTab(base) {
    const browser = await launch();
    const setHidden = (page, hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    const audio = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    try {
      const page = await browser.newPage();
      await openGame(page, base, [["--offline"], ["--log-level", "info"], ["--scene", "fall_1"], ["--script", "/tmp/hidden.jsonl"]],
                     { "/tmp/hidden.jsonl": script("hidden.jsonl") });
      await page.touchscreen.tap(...cssPoint(...tapPoint(await waitLine(page, "script: tap for sound"))));
      await waitLine(page, "script: hide now");
      assert.equal(await audio(page), "running", "sound runs after a tap");
      await setHidden(page, true);
      await page.waitForFunction(() => Module.SDL2.audioContext.state === "suspended", { timeout: 3000 });
      await waitLine(page, "script: show now");
      await setHidden(page, false);
      await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 3000 });
      await waitLine(page, "script: won after showing");
    } finally {
      await close(browser);
    }
  },

  // The first visit downloads the remote configuration through the browser's fetch (from
  // the page's server here); after it, with the network off, the service worker's copy
  // starts the game, the configuration falls back, and level 1 is won.
  async offline(base) {
    const browser = await launch();
    fs.copyFileSync(path.join(here, "..", "..", "assets", "RemoteConfig.json"), path.join(site, "test-config.json"));
    try {
      const page = await browser.newPage();
      const files = { "/tmp/offline.jsonl": script("offline.jsonl"), "/tmp/online.jsonl": script("online.jsonl") };
      await openGame(page, base, [["--log-level", "info"], ["--config-url", base + "test-config.json"],
                                  ["--script", "/tmp/online.jsonl"]], files);
      await waitLine(page, "script: online done");
      await page.waitForFunction("navigator.serviceWorker.controller !== null", { timeout: 30000 });
      await page.setOfflineMode(true);
      page.lines.length = 0;
      await openGame(page, base, [["--log-level", "info"], ["--script", "/tmp/offline.jsonl"]]);
      assert.equal(await page.evaluate(() => navigator.onLine), false, "the page is offline");
      await waitLine(page, "script: played offline", 90000);
    } finally {
      fs.rmSync(path.join(site, "test-config.json"), { force: true });
      await close(browser);
    }
  },

  // The day's reward claimed, and the page reloaded, closed or crashed at a random moment
  // around the claim, many times: a claim that IndexedDB had acknowledged (every commit so
  // far persisted) is there after reopening, and the store always opens.
  async claimSurvivesReloads(base) {
    const rounds = Number(process.env.DOUSE_WEB_ROUNDS || 12);
    const browser = await launch();
    let acknowledged = 0;
    try {
      for (let i = 0; i < rounds; i++) {
        const how = ["reload", "close", "crash"][i % 3];
        const delay = Math.floor(Math.random() * 700);
        const context = await browser.createIncognitoBrowserContext();
        try {
          const files = { "/tmp/claim.jsonl": script("claim.jsonl"), "/tmp/claimed.jsonl": script("claimed.jsonl"),
                          "/tmp/opened.jsonl": script("opened.jsonl") };
          let page = await context.newPage();
          await openGame(page, base, [["--offline"], ["--log-level", "info"], ["--script", "/tmp/claim.jsonl"]], files);
          await waitLine(page, "script: claiming");
          await new Promise((r) => setTimeout(r, delay));
          const claimed = page.lines.some((l) => l.includes("script: claimed"));
          const saves = await page.evaluate(() => ({ c: Module.douseData.committed, p: Module.douseData.persisted }));
          const acked = claimed && saves.p >= saves.c;
          const end = async () => {
            if (how === "reload") {
              await page.reload({ waitUntil: "domcontentloaded" }).catch(() => {});
            } else if (how === "crash") {
              // The renderer dies at once; the answer to the command never comes.
              const cdp = await page.target().createCDPSession();
              cdp.send("Page.crash").catch(() => {});
              await new Promise((r) => setTimeout(r, 300));
            }
            await within(page.close(), 5000, "closing the page").catch(() => {});
          };
          await within(end(), 20000, `ending the page (${how})`);
          page = await context.newPage();
          const check = acked ? "/tmp/claimed.jsonl" : "/tmp/opened.jsonl";
          await openGame(page, base, [["--offline"], ["--log-level", "info"], ["--script", check]], files);
          await waitLine(page, acked ? "script: claim kept" : "script: store opened");
          const trouble = page.lines.find((l) => STORE_TROUBLE.test(l));
          assert.ok(!trouble, `round ${i} (${how} after ${delay} ms): ${trouble}`);
          if (acked) acknowledged++;
          console.log(`  round ${i}: ${how} ${delay} ms after the claim began, ${acked ? "acknowledged, kept" : "not yet acknowledged, store opened"} (${saves.p}/${saves.c} commits persisted)`);
          await page.close();
        } finally {
          await context.close();
        }
      }
      // A run where no claim was ever acknowledged would prove nothing.
      assert.ok(acknowledged > 0, "no claim was acknowledged in " + rounds + " rounds");
    } finally {
      await close(browser);
    }
  },
};

(async () => {
  const server = await serve(site);
  let failed = 0;
  try {
    for (const [name, run] of Object.entries(tests)) {
      if (only.length && !only.includes(name)) continue;
      const t0 = Date.now();
      try {
        await run(server.url);
        console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${name}: ${e.stack || e}`);
      }
    }
  } finally {
    server.proc.kill();
  }
  process.exit(failed ? 1 : 0);
})();
