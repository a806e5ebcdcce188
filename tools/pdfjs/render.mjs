// Renders every page of a PDF with pdf.js, the reader of web browsers, the
// way a viewer would: pages as grey PGM images and the text pdf.js extracts
// from them (what copying and find in the viewer get).
//
//   node render.mjs FILE.pdf OUTDIR [DPI]
//
// writes OUTDIR/page-N.pgm (and the same page as page-N.png, to look at) and
// OUTDIR/page-N.txt (one line for each text line of the page, ending in LF).
// Everything pdf.js reports about the file (warnings such as a font it cannot
// load, errors) goes to standard error, so a clean file prints nothing. Exit
// status 1 when the file or a page cannot be rendered.

import { readFile, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import path from "node:path";

const [file, outDir, dpiText = "72"] = process.argv.slice(2);
if (!file || !outDir) {
    console.error("usage: node render.mjs FILE.pdf OUTDIR [DPI]");
    process.exit(2);
}

// pdf.js reports through console.log ("Warning: ...", "Info: ..."); keep
// standard output clean and hand every report to standard error.
console.log = (...args) => console.error(...args);

// pdf.js draws on @napi-rs/canvas; the browser classes it expects come from
// the same package, so pdf.js has nothing to polyfill and reports nothing
// about it.
const canvasModule = await import("@napi-rs/canvas");
for (const name of ["DOMMatrix", "Path2D", "ImageData"])
    globalThis[name] ??= canvasModule[name];

// The canvases pdf.js asks for while it renders.
class CanvasFactory {
    create(width, height) {
        const canvas = canvasModule.createCanvas(width, height);
        return { canvas, context: canvas.getContext("2d") };
    }
    reset(pair, width, height) {
        pair.canvas.width = width;
        pair.canvas.height = height;
    }
    destroy(pair) {
        pair.canvas.width = 0;
        pair.canvas.height = 0;
        pair.canvas = null;
        pair.context = null;
    }
}

const pdfjs = await import("pdfjs-dist/legacy/build/pdf.mjs");
const require = createRequire(import.meta.url);
const distDir = path.dirname(require.resolve("pdfjs-dist/package.json"));

function fail(error) {
    console.error(`${file}: ${error?.message ?? error}`);
    process.exit(1);
}

// Warnings, not pdf.js's default of errors only: a font it cannot load, or
// loads only by repairing it, is a warning.
const doc = await pdfjs.getDocument({
    data: new Uint8Array(await readFile(file).catch(fail)),
    verbosity: pdfjs.VerbosityLevel.WARNINGS,
    CanvasFactory,
    cMapUrl: path.join(distDir, "cmaps") + "/",
    cMapPacked: true,
    standardFontDataUrl: path.join(distDir, "standard_fonts") + "/",
}).promise.catch(fail);

// pdf.js in Node.js draws each font from its outlines, so a font that a file
// names without embedding it would draw nothing; a browser draws such text
// with a font of the system, and so does this canvas once pdf.js lets it.
const fonts = doc._transport.commonObjs;
const resolveFont = fonts.resolve.bind(fonts);
fonts.resolve = (id, data) => {
    if (data?.missingFile && !data.data)
        data.disableFontFace = false;
    resolveFont(id, data);
};

const scale = Number(dpiText) / 72;
for (let n = 1; n <= doc.numPages; ++n) {
    try {
        await renderPage(await doc.getPage(n), n);
    } catch (error) {
        console.error(`${file}: page ${n}: ${error?.message ?? error}`);
        process.exitCode = 1;
    }
}
await doc.destroy();

async function renderPage(page, n) {
    const viewport = page.getViewport({ scale });
    const { canvas, context } = doc.canvasFactory.create(
        Math.round(viewport.width), Math.round(viewport.height));
    await page.render({ canvasContext: context, viewport, background: "white" }).promise;
    await writeFile(path.join(outDir, `page-${n}.pgm`), greyImage(context, canvas));
    await writeFile(path.join(outDir, `page-${n}.png`), await canvas.encode("png"));
    await writeFile(path.join(outDir, `page-${n}.txt`), pageText(await page.getTextContent()));
    page.cleanup();
}

// Binary PGM of the canvas, each pixel the luma of its colour.
function greyImage(context, canvas) {
    const { width, height } = canvas;
    const rgba = context.getImageData(0, 0, width, height).data;
    const header = Buffer.from(`P5\n${width} ${height}\n255\n`);
    const grey = Buffer.alloc(width * height);
    for (let i = 0; i < grey.length; ++i) {
        const [r, g, b] = [rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]];
        grey[i] = Math.round(0.299 * r + 0.587 * g + 0.114 * b);
    }
    return Buffer.concat([header, grey]);
}

// The text items joined into lines: a new line wherever the baseline moves.
function pageText(content) {
    const lines = [];
    let baseline = null;
    for (const item of content.items) {
        if (item.str === undefined || item.str === "")
            continue;
        const y = item.transform[5];
        if (baseline === null || Math.abs(y - baseline) > 0.01)
            lines.push("");
        baseline = y;
        lines[lines.length - 1] += item.str;
    }
    return lines.map((line) => line + "\n").join("");
}
