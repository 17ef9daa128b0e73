// The web page in Debian's chromium, driven by puppeteer-core (which never downloads a
// browser of its own). usage: node e2e.js SITE REFERENCE_SHOTS [NAME ...]
// Each test below runs in a fresh profile; a failure prints what went wrong and the run
// ends with status 1.

"use strict";
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const [site, shots, ...only] = process.argv.slice(2);
const here = __dirname;
const CHROMIUM = process.env.DOUSE_CHROMIUM || "/usr/bin/chromium";
// 360x640 CSS pixels at a ratio of 2: the canvas has the desktop's 720x1280 pixels.
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Screenshots of one screen from the two builds differ in antialiasing and font hinting
// only: at most this mean difference per channel (of 255), and this share of pixels whose
// largest channel difference is over 64.
const SHOT_MEAN = 4.0;
const SHOT_FAR = 0.03;

function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn("/usr/bin/python3", [path.join(here, "..", "serve.py"), site, "0"]);
    p.stdout.on("data", (d) => {
      const m = /http:\/\/localhost:(\d+)\//.exec(String(d));
      if (m) resolve({ proc: p, url: m[0] });
    });
    p.on("exit", (code) => reject(new Error("the server ended with " + code)));
  });
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "douse-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: "new",
    userDataDir: profile,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--ignore-gpu-blocklist", "--autoplay-policy=user-gesture-required"],
  });
  browser.profile = profile;
  return browser;
}

async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

// Opens the game with `flags` (game flags as in the address) and the script files given
// (name -> text) written into the page's /tmp before it starts. Console lines collect in
// page.lines; page.waitLine(text) waits for one holding `text`.
async function openGame(page, base, flags, files = {}) {
  page.lines = page.lines || [];
  if (!page.hooked) {
    page.hooked = true;
    page.on("console", (m) => page.lines.push(m.text()));
    page.on("pageerror", (e) => page.lines.push("page error: " + e.message));
    await page.evaluateOnNewDocument((files) => {
      window.Module = { preRun: [() => { for (const n in files) FS.writeFile(n, files[n]); }] };
    }, files);
  }
  await page.setViewport(PHONE);
  const query = flags.map((f) => encodeURIComponent(f[0]) + (f[1] ? "=" + encodeURIComponent(f[1]) : "")).join("&");
  await page.goto(base + "?" + query, { waitUntil: "load" });
}

async function waitLine(page, text, timeoutMs = 60000) {
  const start = Date.now();
  for (;;) {
    const line = page.lines.find((l) => l.includes(text));
    if (line) return line;
    const failed = page.lines.find((l) => /script .*failed|page error/.test(l));
    if (failed) throw new Error(failed);
    if (Date.now() - start > timeoutMs) {
      throw new Error("no console line holding \"" + text + "\" in " + timeoutMs + " ms; last lines:\n" +
        page.lines.slice(-15).join("\n"));
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

function script(name) {
  return fs.readFileSync(path.join(here, name), "utf8");
}

// A screen point of the game (720x1280, origin bottom-left) in the page's CSS pixels.
function cssPoint(x, y) {
  return [x / PHONE.deviceScaleFactor, (1280 - y) / PHONE.deviceScaleFactor];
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

const tests = {
  // Consent, Home, the section map and level 1 won by a real tap at the right moment; the
  // screens match the desktop's; after a reload the store has the consent and the result.
  async firstRun(base) {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await openGame(page, base, [["--offline"], ["--log-level", "info"], ["--script", "/tmp/first.jsonl"]],
                     { "/tmp/first.jsonl": script("first_run.jsonl"), "/tmp/reopen.jsonl": script("reopen.jsonl") });
      await waitLine(page, "script: tap consent");
      const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(canvas, [720, 1280], "the canvas has the viewport's device pixels");
      await expectLike(browser, "01_consent.png", await page.screenshot());
      // The consent screen's Accept, by touch: it is also the tap that lets sound start.
      await page.touchscreen.tap(180, 490);
      await waitLine(page, "script: tap block");
      const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
      assert.equal(audio, "running", "sound runs after the first tap");
      await expectLike(browser, "02_home.png", await readFile(page, "/tmp/02_home.png"));
      await expectLike(browser, "03_level.png", await readFile(page, "/tmp/03_level.png"));
      await page.touchscreen.tap(...cssPoint(360, 590));
      await waitLine(page, "script: first run done");
      // Reopened: the saved consent and level.
      await openGame(page, base, [["--offline"], ["--log-level", "info"], ["--script", "/tmp/reopen.jsonl"]]);
      await waitLine(page, "script: reopen done");
    } finally {
      await close(browser);
    }
  },
};

(async () => {
  const server = await serve();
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
