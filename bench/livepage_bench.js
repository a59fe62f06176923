// The bench's outside listeners of the live page (bench_livepage.cpp):
//   node livepage_bench.js browser URL     Debian's Chromium, headless, prints one line per render:
//                                          "render SEQ T LASTCALL" (T: ms since the epoch)
//   node livepage_bench.js streams URL N   N event streams of plain HTTP, prints "connected N" once all are
//                                          open and "got SEQ COUNT" whenever COUNT of them have had state SEQ
// Ends when its standard input closes.
"use strict";

const [mode, url, count] = process.argv.slice(2);
process.stdin.on("end", () => process.exit(0));
process.stdin.resume();

if (mode === "browser") {
  const { chromium } = require("playwright-core");
  const { execFileSync } = require("child_process");
  const fs = require("fs");
  const os = require("os");
  const path = require("path");
  (async () => {
    const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "netvoerder-bench-profile-"));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath, headless: true, chromiumSandbox: process.getuid() !== 0,
      args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync"],
    });
    process.stdin.on("end", async () => { await context.close(); fs.rmSync(profile, { recursive: true, force: true }); process.exit(0); });
    const page = await context.newPage();
    await page.exposeFunction("__report", (line) => console.log(line));
    await page.goto(url);
    await page.evaluate(() => {
      new MutationObserver(() => {
        const rows = document.querySelectorAll("#rijen tr");
        const last = rows.length ? rows[rows.length - 1].cells[1].textContent : "";
        window.__report("render " + document.documentElement.dataset.seq + " " + Date.now() + " " + last);
      }).observe(document.documentElement, { attributes: true, attributeFilter: ["data-seq"] });
    });
    console.log("ready");
  })().catch((e) => { console.log("error " + e.message); process.exit(1); });
} else {
  const http = require("http");
  const seen = new Map();
  let open = 0;
  for (let i = 0; i < Number(count); ++i) {
    http.get(url, { agent: false, headers: { Accept: "text/event-stream" } }, (response) => {
      if (++open === Number(count)) console.log("connected " + open);
      let buffer = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => {
        buffer += chunk;
        let end;
        while ((end = buffer.indexOf("\n\n")) >= 0) {
          const event = buffer.slice(0, end);
          buffer = buffer.slice(end + 2);
          const id = /^id: (\d+)/.exec(event);
          if (!id) continue;
          const n = (seen.get(id[1]) || 0) + 1;
          seen.set(id[1], n);
          if (n === Number(count)) console.log("got " + id[1] + " " + n);
        }
      });
    });
  }
}
