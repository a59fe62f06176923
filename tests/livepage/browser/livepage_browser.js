// Drives Debian's Chromium (headless, through playwright-core) against the
// live page of the real program, while the real program is typed into with
// xdotool: a series of check-ins, turns and a mark, each timed from the
// program's event (the state's "at") to the change in the page's DOM.
// Then the program is stopped and the page must say so.
//
// Environment: PAGE (the page's address), PROXIED (the same page through
// nginx), PROGRAM_PID, MAIN_WINDOW (the main window's X id), PROFILE (a
// fresh --user-data-dir), RESULTS (a JSON file the figures go to).
// Prints "PASS" or "FAIL: ..." lines; exits 1 on a failure.
"use strict";

const { chromium } = require("playwright-core");
const { execFileSync } = require("child_process");
const fs = require("fs");

const env = process.env;
const failures = [];
const fail = (text) => { failures.push(text); console.log("FAIL: " + text); };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function chromiumOnPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try { return execFileSync("sh", ["-c", "command -v " + name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH");
}

function xdotool(...args) {
  return execFileSync("xdotool", args, { stdio: ["ignore", "pipe", "ignore"] }).toString().trim();
}

// The X window with this exact title, waited for.
async function windowNamed(title, ms = 10000) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    try {
      const id = xdotool("search", "--onlyvisible", "--name", "^" + title + "$").split("\n")[0];
      if (id) return id;
    } catch (e) { /* not there yet */ }
    await sleep(20);
  }
  throw new Error("no window " + title);
}

async function focusWindow(id) {
  try { xdotool("windowactivate", "--sync", id); } catch (e) { xdotool("windowfocus", "--sync", id); }
}

// Records every render of the page: the state's number, the program's
// moment and the moment the DOM changed.
const recorder = () => {
  window.__renders = [];
  new MutationObserver(() => {
    const d = document.documentElement.dataset;
    const active = document.querySelector("#rijen tr.actief");
    window.__renders.push({ seq: Number(d.seq), at: Number(d.at), t: Date.now(),
                            active: active ? active.cells[1].textContent : "",
                            rows: [...document.querySelectorAll("#rijen tr")].map((r) => [...r.cells].map((c) => c.textContent)) });
  }).observe(document.documentElement, { attributes: true, attributeFilter: ["data-seq"] });
  // A script that a name smuggled in would set this.
  window.__ran = window.__ran || 0;
};

async function renders(page) { return page.evaluate(() => window.__renders); }

// Waits until the page's rows satisfy test; the first render that did.
async function until(page, what, test, ms = 5000) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    const all = await renders(page);
    const hit = all.find((r) => test(r.rows, r.active));
    if (hit) return hit;
    await sleep(10);
  }
  fail(what + ": not shown within " + ms + " ms");
  return null;
}

(async () => {
  const executablePath = chromiumOnPath();
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  const context = await chromium.launchPersistentContext(env.PROFILE, {
    executablePath, headless: true, args, chromiumSandbox: process.getuid() !== 0,
  });
  const consoleLines = [];
  const direct = await context.newPage();
  const proxied = await context.newPage();
  for (const page of [direct, proxied]) {
    page.on("console", (m) => consoleLines.push(m.text()));
    page.on("pageerror", (e) => fail("a script error in the page: " + e.message));
    page.on("request", (r) => {
      const url = new URL(r.url());
      if (url.hostname !== "127.0.0.1") fail("the page asked elsewhere: " + r.url());
    });
  }
  await direct.goto(env.PAGE);
  await proxied.goto(env.PROXIED);
  for (const page of [direct, proxied]) {
    await page.evaluate(recorder);
    await page.waitForSelector("#deelnemers:not([hidden])", { timeout: 5000 }).catch(() => fail("the running round is not shown"));
  }
  const title = await direct.textContent("#titel");
  if (!/^Ronde \d+ - \S+ \d\d \S+ \d{4}$/.test(title)) fail("the heading shows no round number and date: " + title);
  const head = await direct.textContent("#kop");
  if (!head.includes("Netvoerder: QQ0NET (KEES)")) fail("the controller is not in the heading: " + head);
  if (!head.includes("145.275 MHz - 2 m")) fail("frequency and band are not in the heading: " + head);

  const steps = [];   // {what, seq, latency}
  const timed = async (what, test) => {
    const hit = await until(direct, what, test);
    if (hit) {
      steps.push({ what, seq: hit.seq, latency: hit.t - hit.at });
      if (hit.t - hit.at > 100) fail(what + ": " + (hit.t - hit.at) + " ms from the program's event to the page");
    }
    return hit;
  };
  const callsShown = (rows) => rows.map((r) => r[1]);

  // --- check-ins typed into the add window, one after another --------------
  const calls = ["QQ1AAA", "PA1XSS", "QQ2BBB", "PA2XSS", "QQ3CCC", "QQ4DDD", "QQ5EEE", "QQ6FFF", "QQ7GGG", "QQ8HHH",
                 "PE1AA", "PE1AB", "PE1AC", "PE1AD", "PE1AE", "PE1AF", "PE1AG", "PE1AH", "PE1AI", "PE1AJ"];
  const expected = ["QQ0NET"];
  for (const call of calls) {
    const add = await windowNamed("Deelnemer Toevoegen");
    await focusWindow(add);
    xdotool("key", "--delay", "0", ...call.toLowerCase().split(""), "Return");
    expected.push(call);
    await timed("check-in " + call, (rows) => callsShown(rows).join() === expected.join());
  }
  const add = await windowNamed("Deelnemer Toevoegen");
  await focusWindow(add);
  xdotool("key", "Escape");

  // --- turns and a mark, clicked on the sheet --------------------------------
  const main = env.MAIN_WINDOW;
  const rowY = (slot) => 143 + 24 * (slot - 1);
  const click = (x, y) => xdotool("mousemove", "--window", main, String(x), String(y), "click", "1");
  await sleep(300);
  const turns = {};
  for (const slot of [2, 4, 6, 2, 8, 10, 12, 4, 14, 16, 18, 2]) {
    click(1046, rowY(slot));
    turns[slot] = (turns[slot] || 0) + 1;
    const call = expected[slot - 1];
    await timed("turn " + call, (rows, active) => {
      const row = rows[slot - 1];
      return active === call && row && row[5] === String(turns[slot]);
    });
  }
  click(1102, rowY(5));   // "Weg" of slot 5
  await timed("Weg for " + expected[4], (rows) => rows[4] && rows[4][6] === "Weg");
  click(1102, rowY(5));
  await timed("Weg off for " + expected[4], (rows) => rows[4] && rows[4][6] === "");

  // --- in order, and every state on both pages --------------------------------
  const seqs = (await renders(direct)).map((r) => r.seq);
  for (let i = 1; i < seqs.length; ++i)
    if (seqs[i] <= seqs[i - 1]) fail("states out of order in the page: " + seqs.join(","));
  const viaProxy = (await renders(proxied)).map((r) => r.seq);
  const lastSeq = seqs[seqs.length - 1];
  if (viaProxy[viaProxy.length - 1] !== lastSeq) fail("through nginx the page is not at the last state: " + viaProxy.slice(-3) + " vs " + lastSeq);
  const missedViaProxy = seqs.filter((s) => !viaProxy.includes(s));
  if (missedViaProxy.length) fail("through nginx these states never came: " + missedViaProxy.join(","));

  // --- hostile names are text -------------------------------------------------
  const hostile = await direct.evaluate(() => {
    const rows = [...document.querySelectorAll("#rijen tr")];
    const row = (call) => rows.find((r) => r.cells[1].textContent === call);
    return {
      ran: window.__ran, pwned: window.__pwned, images: document.querySelectorAll("img, script:not([src]), iframe").length,
      scripts: [...document.scripts].map((s) => s.src),
      name1: row("PA1XSS").cells[2].textContent, qth1: row("PA1XSS").cells[3].textContent,
      name2: row("PA2XSS").cells[2].textContent, qth2: row("PA2XSS").cells[3].textContent,
      text: document.body.innerText,
    };
  });
  if (hostile.pwned !== undefined || hostile.ran) fail("a script from a name ran");
  if (hostile.images) fail("markup from a name became elements: " + hostile.images);
  if (hostile.scripts.join() !== new URL("/meekijken.js", env.PAGE).href) fail("scripts in the page: " + hostile.scripts.join());
  if (hostile.name1 !== "<script>window.__pwned=1</script>") fail("PA1XSS's name is not shown as text: " + hostile.name1);
  if (hostile.qth1 !== "\"><IMG SRC=X ONERROR=\"WINDOW.__PWNED=2\">") fail("PA1XSS's place is not shown as text: " + hostile.qth1);
  if (hostile.name2 !== "</td></tr><tr><td>nep") fail("PA2XSS's name is not shown as text: " + hostile.name2);
  for (const secret of ["Geheimstraat", "1234 AB", "0612345678", "geheim@example.org"])
    if (hostile.text.includes(secret)) fail("the page shows what the sheet does not: " + secret);
  const speaker = await direct.textContent("#beurt");
  if (speaker !== "Aan het woord: QQ1AAA (JAN)") fail("the active speaker is not announced: " + speaker);
  if ((await direct.getAttribute("#beurt", "aria-live")) !== "polite") fail("the announcement is not aria-live");

  // --- the program stops --------------------------------------------------------
  process.kill(Number(env.PROGRAM_PID), "SIGTERM");
  for (const [name, page] of [["direct", direct], ["through nginx", proxied]]) {
    try {
      await page.waitForFunction(() => document.getElementById("verbinding").textContent.startsWith("Netvoerder is gestopt"),
                                 null, { timeout: 5000 });
    } catch (e) {
      fail("the page (" + name + ") does not say the program stopped: " + (await page.textContent("#verbinding")));
    }
  }
  const cspViolations = consoleLines.filter((l) => /Content Security Policy/i.test(l));
  if (cspViolations.length) fail("the page broke its own policy: " + cspViolations[0]);

  const latencies = steps.map((s) => s.latency).sort((a, b) => a - b);
  fs.writeFileSync(env.RESULTS, JSON.stringify({ steps, median: latencies[Math.floor(latencies.length / 2)],
                                                  worst: latencies[latencies.length - 1] }, null, 1));
  console.log("events timed: " + steps.length + ", median " + latencies[Math.floor(latencies.length / 2)] + " ms, worst "
              + latencies[latencies.length - 1] + " ms");
  await context.close();
  if (failures.length === 0) console.log("PASS");
  process.exit(failures.length ? 1 : 0);
})().catch((e) => { console.log("FAIL: " + e.stack); process.exit(1); });
