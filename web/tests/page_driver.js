// Driving the web page in Debian's chromium with puppeteer-core (which never downloads a
// browser of its own): the local server, a browser with a fresh profile, the game opened
// with flags and script files, and its console lines.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const CHROMIUM = process.env.DOUSE_CHROMIUM || "/usr/bin/chromium";
// 360x640 CSS pixels at a ratio of 2: the canvas has the desktop's 720x1280 pixels.
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The site on a free port; `sent` adds up the bytes the server has sent.
function serve(site) {
  return new Promise((resolve, reject) => {
    const p = spawn("/usr/bin/python3", [path.join(__dirname, "..", "serve.py"), site, "0"],
                    { env: { ...process.env, DOUSE_SERVE_LOG: "1" } });
    const server = { proc: p, url: "", sent: 0 };
    p.stdout.on("data", (d) => {
      for (const line of String(d).split("\n")) {
        const m = /http:\/\/localhost:(\d+)\//.exec(line);
        if (m && !server.url) {
          server.url = m[0];
          resolve(server);
        }
        const s = /^sent (\d+) /.exec(line);
        if (s) server.sent += Number(s[1]);
      }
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

// A promise that rejects when `p` takes longer than `ms`.
function within(p, ms, what) {
  let timer;
  return Promise.race([p, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(what + " took over " + ms + " ms")), ms);
  })]).finally(() => clearTimeout(timer));
}


module.exports = { serve, launch, close, openGame, waitLine, within, PHONE };
