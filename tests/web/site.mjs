// SPDX-License-Identifier: GPL-3.0-or-later
// The folder OUT served on 127.0.0.1 as docs/web.md asks of a school's
// server: brotli or gzip copies where the browser takes them, each answer
// revalidated by its ETag. Each check gets a site of its own, on a port of
// its own: another origin, so no service worker or cache of another check
// reaches it.

import { createHash } from 'node:crypto';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';

// What the server says each file is.
const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

// Set in the page before anything of it runs: what would reach the console
// as an error, kept in the page, since not every engine's driver hands over
// its console (WebKit's classic WebDriver has none).
const HEARING = `<script>
window.setkovidHeard = [];
addEventListener('error', e => setkovidHeard.push('uncaught: ' + (e.error && e.error.stack || e.message)));
addEventListener('unhandledrejection', e => setkovidHeard.push('unhandled: ' + e.reason));
const setkovidError = console.error.bind(console);
console.error = (...words) => { setkovidHeard.push('error: ' + words.join(' ')); setkovidError(...words); };
</script>`;

export class Site {
    constructor(folder) {
        this.folder = folder;
        // Files that answer 404.
        this.broken = new Set();
        // Every request, and the files sent whole (not answered 304).
        this.requests = [];
        this.whole = [];
        // Offline: a request is heard and the connection dropped unanswered,
        // as a network that is gone fails a fetch.
        this.offline = false;
        this.server = createServer((request, response) => this.answer(request, response));
    }

    async start() {
        await new Promise(resolve => this.server.listen(0, '127.0.0.1', resolve));
        this.url = `http://127.0.0.1:${this.server.address().port}/`;
        return this;
    }

    answer(request, response) {
        const name = request.url.split('?')[0].replace(/^\/+/, '') || 'index.html';
        this.requests.push(name);
        if (this.offline) {
            request.socket.destroy();
            return;
        }
        let path = join(this.folder, name);
        if (this.broken.has(name) || name.includes('/') || !existsSync(path) ||
            !statSync(path).isFile()) {
            response.writeHead(404).end();
            return;
        }
        let body, encoding = null;
        if (name === 'index.html') {
            // The page is sent plain, with the hearing put in first.
            body = Buffer.from(readFileSync(path, 'utf8').replace('<head>', '<head>' + HEARING));
        } else {
            const encodings = request.headers['accept-encoding'] || '';
            for (const [suffix, word] of [['.br', 'br'], ['.gz', 'gzip']]) {
                if (encodings.includes(word) && existsSync(path + suffix)) {
                    path += suffix;
                    encoding = word;
                    break;
                }
            }
            body = readFileSync(path);
        }
        const tag = '"' + createHash('sha256').update(body).digest('hex').slice(0, 16) + '"';
        if (request.headers['if-none-match'] === tag) {
            response.writeHead(304, { ETag: tag }).end();
            return;
        }
        const headers = {
            ETag: tag, 'Content-Type': TYPES[extname(name)] || 'application/octet-stream',
            'Content-Length': body.length, 'Cache-Control': 'no-cache',
        };
        if (encoding) headers['Content-Encoding'] = encoding;
        response.writeHead(200, headers).end(body);
        this.whole.push(name);
    }

    close() {
        this.server.closeAllConnections();
        return new Promise(resolve => this.server.close(resolve));
    }
}
