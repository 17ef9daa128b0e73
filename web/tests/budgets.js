// The web page's weight and speed beside a bare page (bare.html: a WebGL canvas cleared each
// animation frame), in one run of Debian's chromium on localhost:
//   first visit: bytes transferred (gzip, as the server sends them) and the first frame,
//   a cached reload's first frame (the service worker's copy), frames per second in level 1.
// usage: node budgets.js SITE. Prints one line per figure and its budget; exits 1 when one
// is over.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { serve, launch, close, openGame, waitLine, PHONE } = require("./page_driver");

const BUDGET = { bytes: 4e6, firstMs: 1500, reloadMs: 600, fps: 60 };

async function visit(page, url, expr) {
  const cdp = await page.target().createCDPSession();
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(expr + ".frames > 0", { timeout: 30000 });
  const first = await page.evaluate(expr + ".firstFrameMs");
  await cdp.detach();
  return { bytes, first };
}

async function fps(page, expr, seconds) {
  const f0 = await page.evaluate(expr + ".frames");
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const f1 = await page.evaluate(expr + ".frames");
  return (f1 - f0) / ((Date.now() - t0) / 1000);
}

(async () => {
  const site = process.argv[2];
  fs.copyFileSync(path.join(__dirname, "bare.html"), path.join(site, "bare.html"));
  const server = await serve(site);
  const browser = await launch();
  const rows = [];
  let over = 0;
  const row = (what, game, bare, budget, unit, atMost = true) => {
    const bad = atMost ? game > budget : game < budget;
    if (bad) over++;
    rows.push(`${bad ? "OVER" : "ok  "} ${what}: ${game.toFixed(unit === "B" ? 0 : 1)} ${unit} (bare page ${bare.toFixed(unit === "B" ? 0 : 1)}; budget ${atMost ? "<=" : ">="} ${budget})`);
  };
  try {
    const bare = await browser.newPage();
    await bare.setViewport(PHONE);
    const b1 = await visit(bare, server.url + "bare.html", "bare");
    const b2 = await visit(bare, server.url + "bare.html", "bare");
    const bareFps = await fps(bare, "bare", 5);
    await bare.close();

    const page = await browser.newPage();
    await page.setViewport(PHONE);
    const before = server.sent;
    const g1 = await visit(page, server.url + "?--offline", "Module.dousePage");
    // The service worker holds the site once it is active; what its install fetched
    // (revalidated against the page's own copies) counts towards the first visit.
    await page.waitForFunction("navigator.serviceWorker.controller !== null", { timeout: 30000 });
    const firstVisit = server.sent - before;
    const g2 = await visit(page, server.url + "?--offline", "Module.dousePage");
    row("first visit, sent by the server (page and offline copy)", firstVisit, b1.bytes, BUDGET.bytes, "B");
    row("first visit, first frame", g1.first, b1.first, BUDGET.firstMs, "ms");
    row("cached reload, first frame", g2.first, b2.first, BUDGET.reloadMs, "ms");

    // Level 1, reached by the page's own script; frames counted while it plays.
    await page.close();
    const level = await browser.newPage();
    await openGame(level, server.url, [["--offline"], ["--log-level", "info"], ["--scene", "fall_1"]]);
    await level.waitForFunction("Module.dousePage && Module.dousePage.frames > 30", { timeout: 30000 });
    row("level 1, frames per second", await fps(level, "Module.dousePage", 5), bareFps, BUDGET.fps * 0.95, "fps", false);
    await level.close();
  } finally {
    await close(browser);
    server.proc.kill();
    fs.rmSync(path.join(site, "bare.html"), { force: true });
  }
  for (const r of rows) console.log(r);
  process.exit(over ? 1 : 0);
})();
