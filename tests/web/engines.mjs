// SPDX-License-Identifier: GPL-3.0-or-later
// The three engines the page is tried in, each behind the same tab: open a
// page, run a script in it, read its pixels at the device's density, and
// the mouse, the keyboard and touch as a pupil uses them. Chromium and
// Firefox through puppeteer-core (the DevTools protocol and WebDriver BiDi,
// which Firefox speaks itself), WebKitGTK through WebKitWebDriver's classic
// WebDriver, spoken here over HTTP. Every browser has a profile, a home and
// a temporary folder of its own, and ends with everything it started.

import { spawn } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

// The page's view, in CSS pixels.
const VIEW = { width: 900, height: 700 };

// Folders of its own for one browser, and the environment that puts it there;
// short names, since Chromium's socket in its TMPDIR must have a path of
// under 108 bytes.
function ownFolders(work, name) {
    const home = join(work, name);
    const env = { ...process.env, HOME: home, TMPDIR: join(home, 't'),
        XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'),
        XDG_DATA_HOME: join(home, '.local/share'), XDG_STATE_HOME: join(home, '.local/state'),
        XDG_RUNTIME_DIR: join(home, 'runtime') };
    for (const key of ['TMPDIR', 'XDG_CONFIG_HOME', 'XDG_CACHE_HOME', 'XDG_DATA_HOME',
        'XDG_STATE_HOME', 'XDG_RUNTIME_DIR']) mkdirSync(env[key], { recursive: true, mode: 0o700 });
    return { home, env, profile: join(home, 'profile') };
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function decode(png) {
    return PNG.sync.read(Buffer.from(png));
}

// --- Chromium and Firefox ------------------------------------------------------

// How each is launched at a real density: Chromium as on a screen set to
// it, Firefox by its own pref for the device's pixels per CSS pixel.
const LAUNCH = {
    chromium: density => ({
        browser: 'chrome', executablePath: '/usr/bin/chromium',
        args: ['--force-device-scale-factor=' + density, `--window-size=${VIEW.width},${VIEW.height}`,
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--no-default-browser-check', '--hide-scrollbars', '--mute-audio',
            ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
    }),
    firefox: density => ({
        browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
        args: [`--window-size=${VIEW.width},${VIEW.height}`],
        extraPrefsFirefox: { 'layout.css.devPixelsPerPx': String(density),
            // A reload offline goes to the network, which the service worker answers.
            'network.manage-offline-status': false },
    }),
};

class PuppeteerBrowser {
    static async launch(engine, density, work) {
        const folders = ownFolders(work, engine[0] + density);
        const browser = await puppeteer.launch({
            ...LAUNCH[engine](density), headless: true, defaultViewport: null,
            userDataDir: folders.profile, env: folders.env, protocolTimeout: 60000,
        });
        return new PuppeteerBrowser(engine, density, browser, folders);
    }

    constructor(engine, density, browser, folders) {
        Object.assign(this, { engine, density, browser, folders });
    }

    // A tab; `fresh`: in a context of its own, with nothing kept.
    async tab({ fresh = false } = {}) {
        const context = fresh ? await this.browser.createBrowserContext() : null;
        const page = await (context || this.browser).newPage();
        const tab = new PuppeteerTab(this, page, context);
        await tab.resize();
        return tab;
    }

    async close() {
        await this.browser.close();
        rmSync(this.folders.home, { recursive: true, force: true });
    }
}

// Keys as puppeteer names them.
const KEY = { Enter: 'Enter', Tab: 'Tab', Escape: 'Escape', Space: ' ' };

class PuppeteerTab {
    constructor(browser, page, context) {
        Object.assign(this, { browser, page, context, density: browser.density });
        this.heard = [];
        page.on('pageerror', e => this.heard.push('uncaught: ' + (e.message || e)));
        page.on('console', m => { if (m.type() === 'error') this.heard.push('console: ' + m.text()); });
    }

    // The view VIEW.width × VIEW.height CSS pixels, at the browser's own
    // density: Chromium's window made that much larger than its view,
    // Firefox's view set to it.
    async resize() {
        if (this.browser.engine === 'firefox') {
            await this.page.setViewport(VIEW);
            return;
        }
        const cdp = await this.page.createCDPSession();
        const { windowId } = await cdp.send('Browser.getWindowForTarget');
        const [width, height] = await this.js('[innerWidth, innerHeight]');
        const { bounds } = await cdp.send('Browser.getWindowBounds', { windowId });
        await cdp.send('Browser.setWindowBounds', { windowId, bounds: {
            width: bounds.width + VIEW.width - width, height: bounds.height + VIEW.height - height } });
        await cdp.detach();
    }

    async js(expression) { return this.page.evaluate(expression); }
    async open(url) { await this.page.goto(url, { waitUntil: 'load' }).catch(() => {}); }
    async reload() { await this.page.reload({ waitUntil: 'load' }).catch(() => {}); }
    async shot() { return decode(await this.page.screenshot({ type: 'png' })); }
    async move(x, y) { await this.page.mouse.move(x, y); }
    async click(x, y) { await this.page.mouse.click(x, y); }
    async tap(x, y) { await this.page.touchscreen.tap(x, y); }

    async press(key, { shift = false, control = false } = {}) {
        const k = this.page.keyboard;
        if (shift) await k.down('Shift');
        if (control) await k.down('Control');
        await k.press(KEY[key] || key);
        if (control) await k.up('Control');
        if (shift) await k.up('Shift');
    }

    async type(text) { await this.page.keyboard.type(text); }
    // What an on-screen keyboard sends: the text, without keys.
    async insert(text) {
        for (const ch of text) await this.page.keyboard.sendCharacter(ch);
    }

    // The accessible with that role and name, as the engine's own tree has
    // it, in the window's part of the page (Firefox looks into the shadow
    // root the window is drawn in only from there).
    async accessible(role, name) {
        const root = await this.page.evaluateHandle(() => {
            const host = document.querySelector('#qt-shadow-container');
            return host && host.shadowRoot;
        });
        try {
            return Boolean(await root.asElement()?.$(`aria/${name}[role="${role}"]`));
        } finally {
            await root.dispose();
        }
    }

    // The density emulated from now on, and the view's size (a phone's).
    async emulate({ density = this.density, width = VIEW.width, height = VIEW.height,
        mobile = false }) {
        this.density = density;
        await this.page.setViewport({ width, height, deviceScaleFactor: density,
            ...(mobile ? { isMobile: true, hasTouch: true } : {}) });
    }

    async enableTouch() {
        if (this.browser.engine !== 'chromium') return;
        const cdp = await this.page.createCDPSession();
        await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    }

    async close() {
        await this.page.close();
        if (this.context) await this.context.close();
    }
}

// --- WebKitGTK ---------------------------------------------------------------------

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// A child process, ended (and waited for) by its id.
function start(command, args, env) {
    const child = spawn(command, args, { env, stdio: 'ignore' });
    child.ended = new Promise(resolve => child.on('exit', resolve));
    return child;
}

async function end(child) {
    if (child.exitCode !== null || child.signalCode !== null) return;
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 3000);
    await child.ended;
    clearTimeout(timer);
}

// WebKitGTK draws into an X display (its MiniBrowser has no headless mode):
// an Xvfb of its own, and GDK_SCALE for the density (GTK has whole ones only).
class WebKitBrowser {
    static async launch(engine, density, work) {
        const folders = ownFolders(work, engine[0] + density);
        const display = await WebKitBrowser.display(folders);
        const port = await freePort();
        const env = { ...folders.env, DISPLAY: display.name, GDK_SCALE: String(density),
            GDK_BACKEND: 'x11' };
        const driver = start('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1',
            '--replace-on-new-session'], env);
        const browser = new WebKitBrowser(density, folders, display, driver,
            `http://127.0.0.1:${port}`);
        for (let i = 0; i < 100; i++) {
            try {
                await browser.call('GET', '/status');
                return browser;
            } catch {
                await sleep(50);
            }
        }
        await browser.close();
        throw new Error('WebKitWebDriver did not answer');
    }

    // An Xvfb on the first free display number, which it writes back.
    static async display(folders) {
        const { openSync, readFileSync } = await import('node:fs');
        const file = join(folders.home, 'display');
        const out = openSync(file, 'w');
        const process = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24',
            '-nolisten', 'tcp'], { env: folders.env, stdio: ['ignore', 'ignore', 'ignore', out] });
        process.ended = new Promise(resolve => process.on('exit', resolve));
        for (let i = 0; i < 200; i++) {
            const number = readFileSync(file, 'utf8').trim();
            if (number) return { name: ':' + number, process };
            if (process.exitCode !== null) break;
            await sleep(25);
        }
        throw new Error('Xvfb did not start');
    }

    constructor(density, folders, { name: display, process: xvfb }, driver, url) {
        Object.assign(this, { engine: "webkit", density, folders, display, xvfb, driver, url });
        this.tabs = new Set();
    }

    async call(method, path, body, seconds = 60) {
        // A call the driver has not answered in a minute will not be.
        const response = await fetch(this.url + path, {
            method, headers: { 'Content-Type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
            signal: AbortSignal.timeout(seconds * 1000),
        }).catch(e => { throw new Error(`${method} ${path}: ${e.message}`); });
        const answer = await response.json();
        if (!response.ok) {
            throw new Error(`${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
        }
        return answer.value;
    }

    // A tab: a session of its own, a MiniBrowser with nothing kept.
    async tab() {
        const capabilities = { alwaysMatch: { browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } };
        // On 2 busy cores the driver once never answered a new session: it is
        // asked once more then, the second replacing the first.
        const session = await this.call('POST', '/session', { capabilities }, 30)
            .catch(() => this.call('POST', '/session', { capabilities }, 30));
        const tab = new WebKitTab(this, `/session/${session.sessionId}`);
        this.tabs.add(tab);
        // The view 900 × 700 CSS pixels, as the other engines have it.
        await tab.call('POST', '/window/rect', { x: 0, y: 0, width: VIEW.width, height: VIEW.height });
        const [width, height] = await tab.js('[innerWidth, innerHeight]');
        await tab.call('POST', '/window/rect',
            { width: 2 * VIEW.width - width, height: 2 * VIEW.height - height });
        return tab;
    }

    async close() {
        for (const tab of this.tabs) await tab.close().catch(() => {});
        await end(this.driver);
        await end(this.xvfb);
        rmSync(this.folders.home, { recursive: true, force: true });
    }
}

// WebDriver's keys.
const WD_KEY = { Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Space: ' ', Shift: '\uE008',
    Control: '\uE009' };

class WebKitTab {
    constructor(browser, path) {
        Object.assign(this, { browser, path, density: browser.density });
        this.heard = [];
    }

    call(method, path, body) { return this.browser.call(method, this.path + path, body); }

    // An expression's value, awaited if it is a promise.
    async js(expression) {
        const result = await this.call('POST', '/execute/async', {
            script: `const done = arguments[arguments.length - 1];
                Promise.resolve().then(() => (${expression}))
                    .then(value => done({ value }), e => done({ error: String(e) }));`,
            args: [],
        });
        if (result && 'error' in result) throw new Error(`${expression}: ${result.error}`);
        return result ? result.value : undefined;
    }

    async open(url) { await this.call('POST', '/url', { url }); }
    async reload() { await this.call('POST', '/refresh', {}); }
    async shot() { return decode(Buffer.from(await this.call('GET', '/screenshot'), 'base64')); }

    async pointer(kind, steps) {
        await this.call('POST', '/actions', { actions: [{ type: 'pointer', id: kind,
            parameters: { pointerType: kind }, actions: steps }] });
    }

    move(x, y) {
        return this.pointer('mouse', [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }]);
    }

    click(x, y) {
        return this.pointer('mouse', [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
            { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
    }

    tap(x, y) {
        return this.pointer('touch', [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
            { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
    }

    async keys(steps) {
        await this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: steps }] });
    }

    press(key, { shift = false, control = false } = {}) {
        const held = [...(shift ? [WD_KEY.Shift] : []), ...(control ? [WD_KEY.Control] : [])];
        const value = WD_KEY[key] || key;
        return this.keys([...held.map(k => ({ type: 'keyDown', value: k })),
            { type: 'keyDown', value }, { type: 'keyUp', value },
            ...held.reverse().map(k => ({ type: 'keyUp', value: k }))]);
    }

    type(text) {
        return this.keys([...text].flatMap(ch => [{ type: 'keyDown', value: ch },
            { type: 'keyUp', value: ch }]));
    }

    // The accessibles' roles and labels, as WebKit computes them for
    // assistive technology, of the window's elements.
    async accessible(role, name) {
        const elements = await this.call('POST', '/execute/sync', { script: `
            const host = document.querySelector('#qt-shadow-container');
            return host ? [...host.shadowRoot.querySelectorAll('*')] : [];`, args: [] });
        for (const element of elements) {
            const id = Object.values(element)[0];
            const [r, n] = await Promise.all([
                this.call('GET', `/element/${id}/computedrole`).catch(() => ''),
                this.call('GET', `/element/${id}/computedlabel`).catch(() => '')]);
            if (r === role && n === name) return true;
        }
        return false;
    }

    async close() {
        if (!this.browser.tabs.delete(this)) return;
        await this.call('DELETE', '');
    }
}

// What each engine has, and the densities it is tried at: Chromium and
// Firefox at every density a screen has, WebKitGTK at the whole ones GTK
// gives. MiniBrowser under WebDriver runs in an ephemeral session, which
// keeps no HTTP cache; WebKit's driver has no touch; WebKitGTK 2.50 hands
// the page Shift+Tab (GTK's ISO_Left_Tab) as the key «Unidentified», from a
// real X keyboard too, which Qt takes for no key.
export const ENGINES = {
    chromium: { launch: PuppeteerBrowser.launch, densities: [1, 1.25, 1.5, 1.75, 2, 2.5, 3],
        touch: true, emulation: true, mobile: true, httpCache: true, shiftTab: true },
    firefox: { launch: PuppeteerBrowser.launch, densities: [1, 1.25, 1.5, 1.75, 2, 2.5, 3],
        touch: true, emulation: true, mobile: false, httpCache: true, shiftTab: true },
    webkit: { launch: WebKitBrowser.launch, densities: [1, 2], touch: false, emulation: false,
        mobile: false, httpCache: false, shiftTab: false },
};
