# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's page in Chromium, for its figures (bench/web.py) and the
school's server tests (tests/webserver/): the page served on 127.0.0.1 as a
school's server would serve it, a headless Chromium with a fresh profile,
and the DevTools protocol over a WebSocket. (The page's own tests, in three
engines, are test_page.mjs.)"""

import base64
import hashlib
import http.server
import io
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket
from PIL import Image

# What the server says each file is, and whether it sends a compressed copy.
TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
         '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
         '.png': 'image/png'}


class Site:
    """The folder OUT served on 127.0.0.1 as docs/web.md asks of a school's
    server: brotli or gzip copies where the browser takes them, each answer
    revalidated by its ETag, the bytes sent counted. `broken` names files
    that answer 404."""

    def __init__(self, folder):
        self.folder = folder
        self.broken = set()
        self.sent = 0
        self.requests = []
        # The files sent whole (not answered 304), as they were sent.
        self.whole = []
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                name = self.path.split('?')[0].lstrip('/') or 'index.html'
                path = os.path.join(site.folder, name)
                site.requests.append(name)
                if name in site.broken or '/' in name or not os.path.isfile(path):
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
                site.whole.append(name)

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

    def page(self, context=None):
        """A new tab (in the browser context `context`, when given)."""
        browser = Session(json.load(urllib.request.urlopen(
            'http://127.0.0.1:%d/json/version' % self.port))['webSocketDebuggerUrl'])
        params = {'url': 'about:blank'}
        if context:
            params['browserContextId'] = context
        target = browser.call('Target.createTarget', **params)['targetId']
        browser.close()
        return Tab(Session('ws://127.0.0.1:%d/devtools/page/%s' % (self.port, target)), target)

    def new_context(self):
        """A browser context of its own: no service worker, no cache."""
        browser = Session(json.load(urllib.request.urlopen(
            'http://127.0.0.1:%d/json/version' % self.port))['webSocketDebuggerUrl'])
        context = browser.call('Target.createBrowserContext')['browserContextId']
        browser.close()
        return context

    def renderer_memory(self):
        """The resident memory of the renderers, in MB, by their process ids."""
        out = subprocess.run(['ps', '-o', 'pid=,rss=,args=', '--ppid', str(self.process.pid)],
                             capture_output=True, text=True).stdout
        return {int(p): int(r) / 1024 for p, r, args in
                (line.split(None, 2) for line in out.splitlines()) if '--type=renderer' in args}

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
    """A tab of the page, driven by input events as a pupil drives it."""

    def __init__(self, session, target):
        self.s = session
        self.target = target
        self.density = 1
        self.s.call('Page.enable')
        # As a tab in front, with the keyboard's focus.
        self.s.call('Emulation.setFocusEmulationEnabled', enabled=True)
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

    def set_density(self, density, width=900, height=700, mobile=False):
        self.density = density
        self.s.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                    deviceScaleFactor=density, mobile=mobile)

    def open(self, url):
        self.s.call('Page.navigate', url=url)

    def window_shown(self, seconds=30):
        """The window's place on the page (CSS pixels), once Qt has drawn it."""
        return self.wait_for("""(() => {
            const screen = document.getElementById('screen');
            const host = screen && !screen.hidden && screen.querySelector('#qt-shadow-container');
            const window = host && host.shadowRoot.querySelector('.qt-window');
            if (!window || !window.querySelector('canvas')) return null;
            const r = window.getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        })()""", seconds)

    def shot(self, left, top, width, height):
        """The page's pixels in that CSS rectangle, at the device's density."""
        data = self.s.call('Page.captureScreenshot', format='png', captureBeyondViewport=False,
                           clip={'x': left, 'y': top, 'width': width, 'height': height,
                                 'scale': 1})['data']
        return Image.open(io.BytesIO(base64.b64decode(data))).convert('RGB')

    def mouse(self, kind, x, y, buttons=0, button='none'):
        self.s.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button,
                    buttons=buttons, clickCount=1)

    def click(self, x, y):
        self.mouse('mouseMoved', x, y)
        self.mouse('mousePressed', x, y, 1, 'left')
        self.mouse('mouseReleased', x, y, 0, 'left')

    def tap(self, x, y):
        point = [{'x': x, 'y': y}]
        self.s.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=point)
        self.s.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def key(self, key, code, keycode, text=None, modifiers=0):
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': code,
                'windowsVirtualKeyCode': keycode, 'modifiers': modifiers}
        if text:
            down['text'] = text
        self.s.call('Input.dispatchKeyEvent', **down)
        self.s.call('Input.dispatchKeyEvent', type='keyUp', key=key, code=code,
                    windowsVirtualKeyCode=keycode, modifiers=modifiers)

    def type(self, text):
        """Typed one key at a time, as a keyboard sends digits, signs, points."""
        for ch in text:
            if ch.isdigit():
                self.key(ch, 'Digit' + ch, ord(ch), ch)
            elif ch == '-':
                self.key('-', 'Minus', 189, '-')
            elif ch == '.':
                self.key('.', 'Period', 190, '.')
            elif ch == ',':
                self.key(',', 'Comma', 188, ',')
            else:
                self.s.call('Input.insertText', text=ch)

    def enter(self):
        self.key('Enter', 'Enter', 13, '\r')

    def tab(self):
        self.key('Tab', 'Tab', 9)

    def select_all(self):
        self.key('a', 'KeyA', 65, modifiers=2)

    def close(self):
        self.s.close()
