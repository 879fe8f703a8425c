# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's page in Chromium, for its figures (bench/web.py): the page
served on 127.0.0.1 as a school's server would serve it, a headless
Chromium with a fresh profile, and the DevTools protocol over a WebSocket.
(The page's tests, in three engines, are test_page.mjs.)"""

import hashlib
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

# What the server says each file is, and whether it sends a compressed copy.
TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
         '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
         '.png': 'image/png'}


class Site:
    """The folder OUT served on 127.0.0.1 as docs/web.md asks of a school's
    server: brotli or gzip copies where the browser takes them, each answer
    revalidated by its ETag, the bytes sent counted."""

    def __init__(self, folder):
        self.folder = folder
        self.sent = 0
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                name = self.path.split('?')[0].lstrip('/') or 'index.html'
                path = os.path.join(site.folder, name)
                if '/' in name or not os.path.isfile(path):
                    self.send_error(404)
                    return
                encodings = self.headers.get('Accept-Encoding', '')
                encoding = None
                for suffix, word in (('.br', 'br'), ('.gz', 'gzip')):
                    if word in encodings and os.path.isfile(path + suffix):
                        path, encoding = path + suffix, word
                        break
                with open(path, 'rb') as f:
                    body = f.read()
                tag = '"%s"' % hashlib.sha256(body).hexdigest()[:16]
                if self.headers.get('If-None-Match') == tag:
                    self.send_response(304)
                    self.send_header('ETag', tag)
                    self.end_headers()
                    return
                self.send_response(200)
                self.send_header('ETag', tag)
                self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1],
                                                           'application/octet-stream'))
                if encoding:
                    self.send_header('Content-Encoding', encoding)
                self.send_header('Content-Length', str(len(body)))
                self.send_header('Cache-Control', 'no-cache')
                self.end_headers()
                self.wfile.write(body)
                site.sent += len(body)

        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.url = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """Headless Chromium with a fresh profile, ended with the object."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='chromium-')
        flags = ['--headless=new', '--remote-debugging-port=0', '--user-data-dir=' + self.profile,
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--no-first-run', '--no-default-browser-check',
                 '--hide-scrollbars', '--mute-audio', '--window-size=900,700']
        if os.geteuid() == 0:
            flags.append('--no-sandbox')
        # Its own temporary files inside the profile, removed with it.
        self.process = subprocess.Popen(['chromium'] + flags + ['about:blank'],
                                        env=dict(os.environ, TMPDIR=self.profile),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        for _ in range(300):
            if os.path.exists(port_file) and open(port_file).read().count('\n') >= 1:
                break
            if self.process.poll() is not None:
                raise RuntimeError('chromium ended at its start')
            time.sleep(0.05)
        self.port = int(open(port_file).read().split('\n')[0])

    def page(self):
        """A new tab."""
        browser = Session(json.load(urllib.request.urlopen(
            'http://127.0.0.1:%d/json/version' % self.port))['webSocketDebuggerUrl'])
        target = browser.call('Target.createTarget', url='about:blank')['targetId']
        browser.close()
        return Tab(Session('ws://127.0.0.1:%d/devtools/page/%s' % (self.port, target)))

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Session:
    """One DevTools protocol connection: calls, and the events it heard."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message)

    def close(self):
        self.ws.close()


class Tab:
    """A tab of the page."""

    def __init__(self, session):
        self.s = session
        self.s.call('Page.enable')
        self.s.call('Runtime.enable')

    def js(self, expression):
        result = self.s.call('Runtime.evaluate', expression=expression, awaitPromise=True,
                             returnByValue=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def wait_for(self, expression, seconds=30):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            value = self.js(expression)
            if value:
                return value
            time.sleep(0.05)
        return None

    def open(self, url):
        self.s.call('Page.navigate', url=url)

    def close(self):
        self.s.close()
