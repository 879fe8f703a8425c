// SPDX-License-Identifier: GPL-3.0-or-later
// The program's page as a pupil uses it, in Chromium, Firefox and WebKitGTK:
// real mouse, keyboard and touch input, read back from the page's pixels and
// the engine's accessibility tree. Each check is one description of what a
// pupil does and sees; the engine is its parameter. The Linux program's
// pictures (WINDOW_PICTURE, tests/e2e/window_picture.cpp off screen at each
// density) are the reference, pixel for pixel.
// Usage: node test_page.mjs OUT [ENGINE...]   (OUT: build-web/, as scripts/web
// leaves it; the engines: chromium firefox webkit, all by default)
// WEB_JOBS: how many browsers at once (default: the cores, at least 2).

import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { PNG } from 'pngjs';
import { ENGINES } from './engines.mjs';
import { Site } from './site.mjs';

const [OUT, ...asked] = process.argv.slice(2);
const WINDOW_PICTURE = process.env.WINDOW_PICTURE;
const WORK = mkdtempSync(join(tmpdir(), 'web-'));
const JOBS = Number(process.env.WEB_JOBS) || Math.max(2, availableParallelism());

// The controls' centres in the window, in CSS pixels (tests/e2e/xsession.sh).
const START = [128, 20], ACCEPT = [484, 396], NEXT = [484, 436], EXIT = [212, 452];
const T1 = [448, 366], T2 = [544, 366];
// A place in the window with no control: its background.
const EMPTY = [400, 470];
const VERTICES = [[-7, 1], [5, -6], [-3, 0], [0, -6], [-4, -1], [-6, -4], [4, -4], [2, -1],
    [-5, 3], [5, 1], [3, 3]];
// Where the pointer rests while the pictures are read: outside the window.
const AWAY = [2, 2];
// The backdrop alone: left of the left picture, right of the right one.
const BACKDROP = ['backdrop-left', 'backdrop-right'];
const PICTURES = ['p1', 'p2', 'caption'];

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const failures = [];

function check(ok, what) {
    console.log((ok ? 'PASS: ' : 'FAIL: ') + what);
    if (!ok) failures.push(what);
    return ok;
}

// --- the Linux program's pictures ------------------------------------------------

const references = new Map();

// The Linux program's pictures after each step at that density, and their
// rectangles in the window; made once a density, while the browsers start.
function reference(density) {
    if (!references.has(density)) {
        const folder = join(WORK, `linux-${density}`);
        references.set(density, promisify(execFile)(WINDOW_PICTURE, [folder, 'exercise'],
            { env: { ...process.env, QT_SCALE_FACTOR: String(density) } }).then(() => {
            const regions = {};
            for (const line of readFileSync(join(folder, 'regions.txt'), 'utf8').split('\n')) {
                const [name, ...numbers] = line.trim().split(/\s+/);
                if (name) regions[name] = numbers.map(Number);
            }
            return { folder, regions, pictures: new Map() };
        }));
    }
    return references.get(density);
}

function picture(ref, name) {
    if (!ref.pictures.has(name)) {
        ref.pictures.set(name, PNG.sync.read(readFileSync(join(ref.folder, name + '.png'))));
    }
    return ref.pictures.get(name);
}

// --- pixels ------------------------------------------------------------------------

function crop(image, left, top, width, height) {
    const out = new PNG({ width, height });
    for (let y = 0; y < height; y++) {
        const row = top + y;
        if (row < 0 || row >= image.height) continue;
        for (let x = 0; x < width; x++) {
            const col = left + x;
            if (col < 0 || col >= image.width) continue;
            image.data.copy(out.data, (y * width + x) * 4, (row * image.width + col) * 4,
                (row * image.width + col) * 4 + 4);
        }
    }
    return out;
}

// How many pixels differ in colour (a different size: all of them).
function differing(a, b) {
    if (a.width !== b.width || a.height !== b.height) return a.width * a.height || 1;
    let count = 0;
    for (let i = 0; i < a.data.length; i += 4) {
        if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] ||
            a.data[i + 2] !== b.data[i + 2]) count++;
    }
    return count;
}

// The dark pixels of a and b are as many, to 3 %, and centred at the same
// place, to a pixel and a half.
function sameInk(a, b) {
    const ink = image => {
        let count = 0, sx = 0, sy = 0;
        for (let i = 0; i < image.data.length; i += 4) {
            const grey = 0.299 * image.data[i] + 0.587 * image.data[i + 1] + 0.114 * image.data[i + 2];
            if (grey < 128) {
                const n = i / 4;
                count++;
                sx += n % image.width;
                sy += Math.floor(n / image.width);
            }
        }
        return count ? [count, sx / count, sy / count] : [0, 0, 0];
    };
    const [ca, xa, ya] = ink(a), [cb, xb, yb] = ink(b);
    return Math.abs(ca - cb) <= 0.03 * Math.max(ca, cb, 1) && Math.abs(xa - xb) <= 1.5 &&
        Math.abs(ya - yb) <= 1.5;
}

// --- the page ----------------------------------------------------------------------

// The window's place on the page (CSS pixels), once Qt has drawn it.
const WINDOW_PLACE = `(() => {
    const screen = document.getElementById('screen');
    const host = screen && !screen.hidden && screen.querySelector('#qt-shadow-container');
    const window = host && host.shadowRoot.querySelector('.qt-window');
    if (!window || !window.querySelector('canvas')) return null;
    const r = window.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
})()`;

// The page's own message, once it shows one.
const PAGE_MESSAGE = `(() => {
    const message = document.getElementById('message');
    return message && !message.hidden && document.getElementById('messageText').textContent;
})()`;

// The face of a message box's title in its bar: the family the title bar
// asks for, how many faces of that family the page has loaded, and whether
// the title's letters are all in them (rather than in the browser's default).
const TITLE_FACE = `(() => {
    const host = document.querySelector('#qt-shadow-container');
    const name = host && [...host.shadowRoot.querySelectorAll('.title-bar .window-name')]
        .find(e => e.getClientRects().length && e.textContent.includes('Сетковид'));
    if (!name) return null;
    const style = getComputedStyle(name);
    const bare = f => f.trim().replace(/^["']|["']$/g, '');
    const family = bare(style.fontFamily.split(',')[0]);
    const faces = [...document.fonts].filter(f => bare(f.family) === family && f.status === 'loaded');
    return [family, faces.length, document.fonts.check(style.fontSize + ' "' + family + '"',
        name.textContent)];
})()`;

// True once the service worker keeps the program.
const PROGRAM_KEPT = `caches.keys().then(names => Promise.all(names.map(name =>
    caches.open(name).then(cache => cache.match('setkovid.wasm')))))
    .then(found => found.some(Boolean))`;

// The window's canvases: their pixels, and the CSS box each is laid out in.
const CANVASES = `(() => {
    const host = document.querySelector('#qt-shadow-container');
    return host ? [...host.shadowRoot.querySelectorAll('canvas')].map(c => {
        const r = c.getBoundingClientRect();
        return [c.width, c.height, r.left, r.top, r.width, r.height];
    }) : [];
})()`;

async function waitFor(tab, expression, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
        const value = await tab.js(expression).catch(() => null);
        if (value) return value;
        await sleep(50);
    }
    return null;
}

// What the page heard as errors: the driver's console where it has one,
// and what the page kept itself.
async function heard(tab) {
    const kept = await tab.js('window.setkovidHeard || []').catch(() => []);
    return [...new Set([...tab.heard, ...kept])];
}

// The window on the page: clicks and reads in the window's own CSS pixels.
class Window {
    static async of(tab) {
        const place = await waitFor(tab, WINDOW_PLACE);
        if (!place) throw new Error('the window never appeared');
        return new Window(tab, place);
    }

    constructor(tab, [left, top, width, height]) {
        Object.assign(this, { tab, left, top, width, height });
    }

    at([x, y]) { return [this.left + x, this.top + y]; }

    async click(point) {
        await this.tab.click(...this.at(point));
        await this.tab.move(...AWAY);
    }

    // The page's device pixels where the window has `rect`, cut as Qt cuts a
    // grab of it at the density, from a picture of the whole view (a clip in
    // CSS pixels is rounded by the browser).
    region(view, [x, y, w, h]) {
        const d = this.tab.density;
        return crop(view, Math.round((this.left + x) * d), Math.round((this.top + y) * d),
            Math.round(w * d), Math.round(h * d));
    }

    async answer(x, y) {
        for (const [box, value] of [[T1, x], [T2, y]]) {
            await this.click(box);
            await this.tab.press('a', { control: true });
            await this.tab.type(String(value));
        }
    }
}

const label = tab => `${tab.browser.engine} at ${Math.round(tab.density * 1e4) / 1e4}x`;

// The window's pictures equal the Linux program's after `step`, once
// painted (a few tries).
async function samePictures(window, ref, step, parts = PICTURES) {
    let counts = {};
    for (let attempt = 0; attempt < 40; attempt++) {
        const view = await window.tab.shot();
        counts = {};
        for (const part of parts) {
            const theirs = picture(ref, `${step}-${part}`);
            const ours = crop(window.region(view, ref.regions[part]), 0, 0, theirs.width,
                theirs.height);
            counts[part] = differing(ours, theirs);
            // Away from density 1 the caption's glyphs, rasterised and placed
            // by Qt's own FreeType and HarfBuzz here and by Debian 12's on
            // Linux, stand up to a device pixel apart: the same ink at the same
            // place, to a pixel and a half and to 3 %.
            if (part === 'caption' && window.tab.density !== 1 && sameInk(ours, theirs)) {
                counts[part] = 0;
            }
            if (counts[part]) {
                writeFileSync(join(WORK, `web-${label(window.tab).replace(/ at /, '-')}-${step}-${part}.png`),
                    PNG.sync.write(ours));
            }
        }
        if (!Object.values(counts).some(Boolean)) return true;
        await sleep(100);
    }
    check(false, `${label(window.tab)}, after ${step} the pictures differ from the Linux ` +
        `program's: ${JSON.stringify(counts)}`);
    return false;
}

async function openPage(tab, site) {
    await tab.open(site.url);
    return Window.of(tab);
}

// --- the checks: each takes a browser (an engine at a density) and a site -----------

// The whole exercise by clicks and typing, every picture as the Linux
// program's; then «Выход»: nothing reached the console on the way.
async function wholeExercise(browser, site) {
    const tab = await browser.tab();
    try {
        const window = await openPage(tab, site);
        // The density the engine gives the page: Firefox's is 60 over a whole
        // number (its app units), 60/34 where 1.75 is asked for. The Linux
        // program draws at that very density.
        const exact = await tab.js('devicePixelRatio');
        tab.density = exact;
        check(Math.abs(tab.density - browser.density) < 0.02,
            `${label(tab)} the page has the density asked for, ${browser.density}`);
        const ref = await reference(tab.density);
        const [w, h] = ref.regions.window.slice(2);
        check(Math.round(window.width) === w && Math.round(window.height) === h,
            `${label(tab)} the window is ${window.width} × ${window.height} CSS pixels`);
        const canvases = await tab.js(CANVASES);
        const d = exact;
        check(canvases.length > 0 && canvases.every(([pw, ph, left, top, cw, ch]) =>
            Math.abs(cw * d - pw) < 0.01 && Math.abs(ch * d - ph) < 0.01 &&
            Math.abs(left * d - Math.round(left * d)) < 0.01 &&
            Math.abs(top * d - Math.round(top * d)) < 0.01),
        `${label(tab)} each canvas of the window is laid out at its pixels over the density, ` +
            `on a whole device pixel: ${JSON.stringify(canvases)}`);
        await window.click(START);
        check(await samePictures(window, ref, 'start', BACKDROP),
            `${label(tab)} the window's backdrop beside the pictures is the Linux program's`);
        let ok = await samePictures(window, ref, 'start');
        for (let n = 1; ok && n <= VERTICES.length; n++) {
            await window.answer(...VERTICES[n - 1]);
            await window.click(ACCEPT);
            ok = await samePictures(window, ref, `accept-${n}`);
            await window.click(NEXT);
            ok = ok && await samePictures(window, ref, `next-${n}`);
        }
        check(ok, `${label(tab)} the whole exercise by clicks and typing: both pictures and the ` +
            'caption as the Linux program draws them after each step');
        await window.click(EXIT);
        const said = await waitFor(tab, PAGE_MESSAGE, 20);
        check(Boolean(said) && said.includes('завершила работу'),
            `${label(tab)} «Выход» after the exercise ends the program: ${said}`);
        await sleep(300);
        const errors = await heard(tab);
        check(errors.length === 0, `${label(tab)} the whole exercise and «Выход» leave nothing ` +
            `in the console: ${JSON.stringify(errors)}`);
    } finally {
        await tab.close();
    }
}

async function messagesClosedByEnter(browser, site) {
    const ref = await reference(1);
    const tab = await browser.tab();
    try {
        const window = await openPage(tab, site);
        await window.click(START);
        await samePictures(window, ref, 'start');
        const before = window.region(await tab.shot(), ref.regions.p2);
        const changed = async () => differing(window.region(await tab.shot(), ref.regions.p2), before);
        for (const [x, text, what] of [['99', 'не должны быть больше 8', 'range'],
            ['x', 'должны быть числами', 'number']]) {
            await window.answer(x, 1);
            await window.click(ACCEPT);
            let shown = false;
            for (let i = 0; i < 50 && !shown; i++) shown = Boolean(await changed()) || (await sleep(100), false);
            const named = await tab.js(`(() => {
                const host = document.querySelector('#qt-shadow-container');
                return host && host.shadowRoot.innerHTML.includes(${JSON.stringify(text)});
            })()`);
            check(shown && named, `${label(tab)} the ${what} message shows over the window`);
            const title = await tab.js(TITLE_FACE);
            check(Boolean(title) && title[1] > 0 && title[2], `${label(tab)} the ${what} ` +
                `message's title «Сетковид» is set in a face the page carries: ${JSON.stringify(title)}`);
            await tab.press('Enter');
            let closed = false;
            for (let i = 0; i < 50 && !closed; i++) closed = !(await changed()) || (await sleep(100), false);
            check(closed, `${label(tab)} Enter closes the ${what} message and the answer is not drawn`);
        }
    } finally {
        await tab.close();
    }
}

// As AT-SPI has them on the desktop.
const ACCESSIBLES = [['button', 'Начало'], ['button', 'Дальше'], ['button', 'Выход'],
    ['button', 'Принять ответ'], ['textbox', 'Координата x'], ['textbox', 'Координата y']];

async function accessibility(browser, site) {
    const tab = await browser.tab();
    try {
        await openPage(tab, site);
        for (let i = 0; i < 50 && !await tab.accessible('button', 'Начало'); i++) await sleep(100);
        for (const [role, name] of ACCESSIBLES) {
            check(await tab.accessible(role, name),
                `${label(tab)} the accessibility tree has the ${role} «${name}»`);
        }
    } finally {
        await tab.close();
    }
}

// The desktop's tab order, Space on a button and Esc pressing nothing, told
// by what they do: «Начало» has the focus first; four Tabs on (Дальше,
// Выход, Принять ответ) the x box, then the y box; two Shift+Tabs back
// «Принять ответ».
async function keyboard(browser, site) {
    const ref = await reference(1);
    const tab = await browser.tab();
    const back = ENGINES[browser.engine].shiftTab;
    try {
        const window = await openPage(tab, site);
        // The page's window gets the keyboard once clicked, as a pupil clicks
        // a page before typing into it (a desktop gives it to a new window).
        await window.click(EMPTY);
        await tab.press('Escape');
        await tab.press('Space');
        check(await samePictures(window, ref, 'start'), `${label(tab)} Esc presses nothing and ` +
            'Space presses «Начало», which has the focus at the start');
        for (let i = 0; i < 4; i++) await tab.press('Tab');
        await tab.type(String(VERTICES[0][0]));
        await tab.press('Tab');
        await tab.type(String(VERTICES[0][1]));
        if (back) {
            for (let i = 0; i < 2; i++) await tab.press('Tab', { shift: true });
            await tab.press('Space');
        } else {
            console.log(`SKIP: ${label(tab)} Shift+Tab reaches the page as the key ` +
                '«Unidentified»: «Принять ответ» clicked');
            await window.click(ACCEPT);
        }
        check(await samePictures(window, ref, 'accept-1'), `${label(tab)} Tab goes through ` +
            '«Дальше», «Выход», «Принять ответ» to the x box, then the y box' +
            (back ? ', and Shift+Tab back' : ''));
    } finally {
        await tab.close();
    }
}

async function exitAndStartAgain(browser, site) {
    const tab = await browser.tab();
    try {
        const window = await openPage(tab, site);
        // «Выход» takes the window from under the pointer: on a busy machine
        // WebKit's driver once answered the click that did it with an error of
        // its own («unknown error», no message) after the page had gone on.
        // What the page then says is the check.
        await window.click(EXIT).catch(error =>
            console.log(`NOTE: ${label(tab)} the click on «Выход» was answered: ${error.message}`));
        const said = await waitFor(tab, PAGE_MESSAGE, 20);
        check(Boolean(said) && said.includes('завершила работу') &&
            await tab.js("document.getElementById('screen').childElementCount") === 0,
        `${label(tab)} «Выход» ends the program; the page says so and keeps nothing of it: ${said}`);
        const errors = await heard(tab);
        check(errors.length === 0, `${label(tab)} «Выход» leaves nothing in the console: ` +
            JSON.stringify(errors));
        const box = await tab.js(`(() => { const r = document.getElementById('again')
            .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
        await tab.click(...box);
        await sleep(500);
        check(Boolean(await waitFor(tab, WINDOW_PLACE)),
            `${label(tab)} «Запустить снова» starts the program again`);
    } finally {
        await tab.close();
    }
}

// The service worker keeps the program, and a reload with the network gone
// asks the server for nothing and runs the exercise.
async function offlineReload(browser, site) {
    const ref = await reference(1);
    const tab = await browser.tab();
    try {
        await openPage(tab, site);
        check(Boolean(await waitFor(tab, 'navigator.serviceWorker.ready.then(r => !!r.active)', 20)),
            `${label(tab)} the service worker is active after the first visit`);
        check(Boolean(await waitFor(tab, PROGRAM_KEPT, 20)),
            `${label(tab)} the service worker keeps the program`);
        site.offline = true;
        const asked = site.requests.length;
        await tab.reload();
        await sleep(500);
        const window = await Window.of(tab);
        await window.click(START);
        check(await samePictures(window, ref, 'start'),
            `${label(tab)} offline, the page reloads from the service worker and the exercise starts`);
        // But for the service worker's script: a browser asks for it after a
        // visit, to see whether the worker changed, and goes on without it.
        const reloaded = site.requests.slice(asked).filter(name => name !== 'sw.js');
        check(reloaded.length === 0, `${label(tab)} the reload asked the server for nothing ` +
            `but the worker's own update: ${JSON.stringify(site.requests.slice(asked))}`);
    } finally {
        site.offline = false;
        await tab.close();
    }
}

// A first visit (nothing kept) asks the server for each file once: the
// service worker keeps what the page downloaded.
async function firstVisitFetchesOnce(browser, site) {
    const tab = await browser.tab({ fresh: true });
    try {
        await openPage(tab, site);
        check(Boolean(await waitFor(tab, PROGRAM_KEPT, 20)),
            `${label(tab)} a first visit: the service worker keeps the program`);
        await sleep(500);
        const whole = site.whole;
        // Where the engine's session keeps no HTTP cache, the service worker's
        // own fetches of the small files reach the server again: then the
        // files the page hands it, the program and the backdrop, once.
        const twice = [...new Set(whole.filter((name, i) => whole.indexOf(name) !== i))]
            .filter(name => ENGINES[browser.engine].httpCache || /\.(wasm|rcc)$/.test(name));
        check(whole.filter(name => name === 'setkovid.wasm').length === 1 && twice.length === 0,
            `${label(tab)} a first visit downloads ${ENGINES[browser.engine].httpCache ? 'each file'
                : 'the program and its backdrop'} once: ${JSON.stringify(whole)}`);
    } finally {
        await tab.close();
    }
}

async function wasmNotFetched(browser, site) {
    site.broken.add('setkovid.wasm');
    const tab = await browser.tab({ fresh: true });
    try {
        await tab.open(site.url);
        const said = await waitFor(tab, PAGE_MESSAGE, 20);
        check(Boolean(said) && said.startsWith('Не удалось загрузить программу'),
            `${label(tab)} without the .wasm the page says so in Russian: ${said}`);
    } finally {
        await tab.close();
    }
}

async function touch(browser, site) {
    const ref = await reference(1);
    const tab = await browser.tab();
    try {
        await tab.enableTouch();
        const window = await openPage(tab, site);
        await tab.tap(...window.at(START));
        check(await samePictures(window, ref, 'start'), `${label(tab)} a tap on «Начало» starts the exercise`);
        for (const [box, value] of [[T1, VERTICES[0][0]], [T2, VERTICES[0][1]]]) {
            await tab.tap(...window.at(box));
            const focused = await waitFor(tab,
                'document.activeElement && document.activeElement.tagName', 5);
            check(['INPUT', 'TEXTAREA'].includes(focused), `${label(tab)} a tap into a box ` +
                `focuses an element that brings up the on-screen keyboard: ${focused}`);
            await tab.press('a', { control: true });
            await tab.insert(String(value));
        }
        await tab.tap(...window.at(ACCEPT));
        check(await samePictures(window, ref, 'accept-1'),
            `${label(tab)} what the on-screen keyboard typed reaches the boxes and is drawn`);
    } finally {
        await tab.close();
    }
}

async function densityChange(browser, site) {
    const ref = await reference(2);
    const tab = await browser.tab();
    try {
        let window = await openPage(tab, site);
        await window.click(START);
        await sleep(300);
        await tab.emulate({ density: 2 });
        window = await Window.of(tab);
        check(await samePictures(window, ref, 'start', [...PICTURES, ...BACKDROP]),
            `${browser.engine}: the density changed from 1 to 2 while the page is open: the ` +
            'window drawn at 2x, its backdrop too');
    } finally {
        await tab.close();
    }
}

async function phone(browser, site) {
    const tab = await browser.tab();
    try {
        await tab.emulate({ density: 2, width: 360, height: 640, mobile: true });
        const window = await openPage(tab, site);
        const inner = await tab.js('innerWidth');
        check(window.left >= 0 && window.left + window.width <= inner + 0.5,
            `${browser.engine}: on a phone 360 pixels wide the window fits whole: ` +
            `${window.left}..${window.left + window.width} of ${inner}`);
    } finally {
        await tab.close();
    }
}

// --- what runs where -----------------------------------------------------------------

// Each engine at each of its densities is one browser, which runs the whole
// exercise; the one at density 1 runs every other check too, the first visit
// first.
function checksAt(engine, density) {
    const has = ENGINES[engine];
    if (density !== 1) return [wholeExercise];
    return [firstVisitFetchesOnce, wholeExercise, messagesClosedByEnter, accessibility, keyboard,
        exitAndStartAgain, offlineReload, wasmNotFetched, ...(has.touch ? [touch] : []),
        ...(has.emulation ? [densityChange] : []), ...(has.mobile ? [phone] : [])];
}

async function run(engine, density) {
    let browser;
    try {
        browser = await ENGINES[engine].launch(engine, density, WORK);
    } catch (e) {
        check(false, `${engine} at ${density}x did not start: ${e.message}`);
        return;
    }
    try {
        for (const test of checksAt(engine, density)) {
            const site = await new Site(OUT).start();
            try {
                await test(browser, site);
            } catch (e) { // one failed check does not stop the others
                check(false, `${engine} at ${density}x, ${test.name}: ${e.stack || e}`);
            } finally {
                await site.close();
            }
        }
    } finally {
        await browser.close().catch(e => check(false, `${engine} did not end: ${e.message}`));
    }
}

async function main() {
    if (!OUT || !WINDOW_PICTURE || !existsSync(join(OUT, 'index.html'))) {
        console.error('Использование: WINDOW_PICTURE=… node test_page.mjs КАТАЛОГ_СТРАНИЦЫ ' +
            '[chromium firefox webkit]');
        return 2;
    }
    const engines = asked.length ? asked : Object.keys(ENGINES);
    // DENSITIES: only those (while working on one).
    const only = process.env.DENSITIES ? process.env.DENSITIES.split(/\s+/).map(Number) : null;
    const runs = engines.flatMap(engine => ENGINES[engine].densities
        .filter(d => !only || only.includes(d)).map(d => [engine, d]));
    // The densest first: they take longest.
    runs.sort((a, b) => b[1] - a[1]);
    for (const [, d] of runs) reference(d);
    await Promise.all([...new Set(runs.map(([, d]) => d)), 2].map(reference));
    let next = 0;
    await Promise.all(Array.from({ length: Math.min(JOBS, runs.length) }, async () => {
        while (next < runs.length) await run(...runs[next++]);
    }));
    console.log(`${failures.length} failed`);
    if (failures.length) {
        console.log('the pictures that differ are in ' + WORK);
        return 1;
    }
    rmSync(WORK, { recursive: true, force: true });
    return 0;
}

process.exitCode = await main();
