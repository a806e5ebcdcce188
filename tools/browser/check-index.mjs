// Opens an HTML index in headless chromium and reports, as one JSON object on
// standard output, what a person would see after each step: the page ready,
// the folder tree, the files of the start folder, a search, a sort by size,
// further searches (each query's status line), and every request the page
// made besides loading itself.
//
//   node check-index.mjs PAGE.html QUERY [QUERY...]
//   CHROMIUM  the browser to drive (default /usr/bin/chromium)
import puppeteer from "puppeteer-core";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [page_, query, ...moreQueries] = process.argv.slice(2);
const executable = process.env.CHROMIUM || "/usr/bin/chromium";
const url = pathToFileURL(resolve(page_)).href;
const profile = mkdtempSync(join(tmpdir(), "quillrow-chromium-"));
const browser = await puppeteer.launch({
  executablePath: executable,
  headless: true,
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run",
         `--user-data-dir=${profile}`],
  defaultViewport: { width: 1200, height: 700 },
  protocolTimeout: 120000,
});
const report = { requests: [], errors: [] };
try {
  const page = await browser.newPage();
  page.on("request", (request) => { if (request.url() !== url) report.requests.push(request.url()); });
  page.on("pageerror", (error) => report.errors.push(String(error)));
  page.on("console", (message) => { if (message.type() === "error") report.errors.push(message.text()); });

  const started = Date.now();
  await page.goto(url, { waitUntil: "load", timeout: 120000 });
  await page.waitForSelector("body[data-ready='1']", { timeout: 120000 });
  report.readyMs = Date.now() - started;

  const rows = (box) => page.$$eval(`#${box} .row`, (els) => els
    .filter((el) => el.style.display !== "none")
    .sort((a, b) => Number(a.dataset.row) - Number(b.dataset.row))
    .map((el) => Array.from(el.children).map((c) => c.classList.contains("cell") && c.classList.contains("num")
      ? c.title : c.textContent)));
  const status = () => page.$eval("#status", (el) => el.textContent);

  report.title = await page.$eval("#title", (el) => el.textContent);
  report.tree = await rows("tree");
  report.folderStatus = await status();
  report.folderRows = await rows("files");

  // Keyboard: into the tree, down one folder, open it.
  await page.focus("#tree");
  await page.keyboard.press("ArrowDown");
  report.keyboardStatus = await status();
  await page.keyboard.press("ArrowRight");
  report.keyboardTree = await rows("tree");

  const searchStarted = Date.now();
  await page.focus("#search");
  await page.keyboard.type(query);
  await page.waitForFunction((q) => document.getElementById("status").textContent.includes("「" + q + "」"),
                             { timeout: 120000 }, query);
  report.searchMs = Date.now() - searchStarted;
  report.searchStatus = await status();
  report.searchRows = await rows("files");

  await page.click("#heads button[data-sort='size']");
  await page.click("#heads button[data-sort='size']");
  report.sortState = await page.$eval("#heads button[data-sort='size']", (el) => el.getAttribute("aria-sort"));
  report.sortedRows = await rows("files");

  report.searches = [];
  for (const q of moreQueries) {
    await page.$eval("#search", (el) => { el.value = ""; });
    await page.focus("#search");
    await page.keyboard.type(q);
    await page.waitForFunction((q) => document.getElementById("status").textContent.includes("「" + q + "」"),
                               { timeout: 120000 }, q);
    report.searches.push([q, await status()]);
  }
} catch (error) {
  report.errors.push(String(error));
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.stdout.write(JSON.stringify(report) + "\n");
