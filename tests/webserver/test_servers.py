#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The package setkovid-web on a school's own server, in clean Debian roots:
installed beside Apache, and beside nginx with the one include line,
without and then with the brotli module; each server on loopback ports
(HTTP and HTTPS with a certificate of the test's own authority), asked as a
browser asks it, and the page opened from it in Chromium: over HTTPS with
its service worker and an offline reload, over plain HTTP from a name that
is not localhost without one, and a new version put in place while a page
is open. Then the package removed.
Usage: test_servers.py PACKAGE_DIR ROOT...   (as run leaves them)"""

import gzip
import http.client
import os
import re
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'web'))
from page import Browser  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGES = sys.argv[1]
ROOTS = sys.argv[2:]
DEB = [f for f in os.listdir(PACKAGES) if f.endswith('_all.deb')][0]
PAGE = '/usr/share/setkovid-web'
NAME = 'school.test'
WORK = tempfile.mkdtemp(prefix='webserver-')

# What each file is sent as (docs/web.md), and the copies a server may send.
TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.webmanifest': 'application/manifest+json', '.png': 'image/png',
         '.rcc': 'application/octet-stream'}
COPIES = (('br', '.br'), ('gzip', '.gz'))
# The controls' centres in the window, in CSS pixels (tests/e2e/xsession.sh).
START, ACCEPT, T1, T2 = (128, 20), (484, 396), (448, 366), (544, 366)

failures = []


def check(ok, what):
    print(('PASS: ' if ok else 'FAIL: ') + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def in_root(root, *command, **kwargs):
    return subprocess.run([os.path.join(HERE, 'in-root'), root, PACKAGES, 'env',
                           'DEBIAN_FRONTEND=noninteractive'] + list(command),
                          capture_output=True, text=True, **kwargs)


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def authority():
    """A school's own certificate authority and the server's certificate for
    NAME, made here; the CA trusted by the test browser alone."""
    def openssl(*args):
        subprocess.run(['openssl'] + list(args), cwd=WORK, check=True, capture_output=True)
    openssl('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj',
            '/CN=Setkovid test school CA', '-keyout', 'ca.key', '-out', 'ca.pem',
            '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=keyCertSign')
    openssl('req', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=' + NAME, '-keyout',
            'server.key', '-out', 'server.csr')
    with open(os.path.join(WORK, 'server.ext'), 'w') as f:
        f.write('subjectAltName=DNS:%s\nextendedKeyUsage=serverAuth\n' % NAME)
    openssl('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key',
            '-CAcreateserial', '-days', '2', '-extfile', 'server.ext', '-out', 'server.pem')
    nssdb = os.path.join(os.environ['HOME'], '.pki', 'nssdb')
    os.makedirs(nssdb, exist_ok=True)
    subprocess.run(['certutil', '-N', '-d', 'sql:' + nssdb, '--empty-password'], check=True)
    subprocess.run(['certutil', '-A', '-d', 'sql:' + nssdb, '-n', 'school', '-t', 'C,,',
                    '-i', os.path.join(WORK, 'ca.pem')], check=True)
    # The browser of page.py with NAME pointed at this machine.
    wrapper = os.path.join(WORK, 'bin', 'chromium')
    os.makedirs(os.path.dirname(wrapper))
    with open(wrapper, 'w') as f:
        f.write('#!/bin/sh\nexec /usr/bin/chromium --host-resolver-rules="MAP %s 127.0.0.1" "$@"\n'
                % NAME)
    os.chmod(wrapper, 0o755)
    os.environ['PATH'] = os.path.dirname(wrapper) + ':' + os.environ['PATH']


class Server:
    """A server of the root started in the foreground on its ports and
    ended by the PID it writes."""

    def __init__(self, root, command, pid_file):
        self.root, self.pid_file = root, root + pid_file
        if os.path.exists(self.pid_file):
            os.remove(self.pid_file)
        self.process = subprocess.Popen([os.path.join(HERE, 'in-root'), root, PACKAGES] + command,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def wait_listening(self, port):
        for _ in range(200):
            try:
                socket.create_connection(('127.0.0.1', port), 0.2).close()
                return True
            except OSError:
                if self.process.poll() is not None:
                    print(self.process.stderr.read().decode(errors='replace'))
                    return False
                time.sleep(0.05)
        return False

    def stop(self):
        """Ends the server by the PID it wrote; then every process still
        running in the root is named, ended by its PID, and fails the test."""
        try:
            os.kill(int(open(self.pid_file).read()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        left = processes_in(self.root)
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        check(not left, 'the server ended, nothing left running in %s: %s' % (self.root, left))


def processes_in(root):
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            if os.readlink('/proc/%s/root' % pid) == root:
                found.append(int(pid))
        except OSError:
            pass
    return found


def apache(root, port, tls_port):
    with open(root + '/etc/apache2/ports.conf', 'w') as f:
        f.write('Listen 127.0.0.1:%d\nListen 127.0.0.1:%d\n' % (port, tls_port))
    with open(root + '/etc/apache2/sites-available/000-default.conf', 'w') as f:
        f.write('<VirtualHost *:%d>\n    DocumentRoot /var/www/html\n</VirtualHost>\n'
                '<VirtualHost *:%d>\n    DocumentRoot /var/www/html\n    SSLEngine on\n'
                '    SSLCertificateFile /etc/ssl/school/server.pem\n'
                '    SSLCertificateKeyFile /etc/ssl/school/server.key\n</VirtualHost>\n'
                % (port, tls_port))
    in_root(root, 'a2enmod', '-q', 'ssl', check=True)
    return Server(root, ['sh', '-c', '. /etc/apache2/envvars && mkdir -p "$APACHE_RUN_DIR" '
                         '"$APACHE_LOCK_DIR" "$APACHE_LOG_DIR" && exec apache2 -DFOREGROUND'],
                  '/run/apache2/apache2.pid')


def nginx(root, port, tls_port):
    """The server block a school has, with the one line the page needs."""
    with open(root + '/etc/nginx/sites-available/default', 'w') as f:
        f.write('server {\n    listen 127.0.0.1:%d;\n    listen 127.0.0.1:%d ssl;\n'
                '    ssl_certificate /etc/ssl/school/server.pem;\n'
                '    ssl_certificate_key /etc/ssl/school/server.key;\n'
                '    root /var/www/html;\n    include snippets/setkovid-web.conf;\n}\n'
                % (port, tls_port))
    return Server(root, ['nginx', '-g', 'daemon off;'], '/run/nginx.pid')


def request(port, path, tls=False, **headers):
    if tls:
        context = ssl.create_default_context(cafile=os.path.join(WORK, 'ca.pem'))
        # NAME is this machine: the certificate is checked against it.
        connection = http.client.HTTPSConnection(NAME, port, timeout=30)
        connection.sock = context.wrap_socket(socket.create_connection(('127.0.0.1', port), 30),
                                              server_hostname=NAME)
    else:
        connection = http.client.HTTPConnection('127.0.0.1', port, timeout=30)
    connection.request('GET', path, headers=dict({'Host': NAME}, **headers))
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response, body


def answers(root, port, where, brotli):
    """Every file of the page as a browser asks for it: its type, the copy
    its Accept-Encoding allows (br before gzip), Vary, the cache's word and a
    304 on a repeat."""
    page = root + PAGE
    wrong = []
    # The folder's own address is the page.
    for asked, name in [('', 'index.html')] + [(n, n) for n in sorted(os.listdir(page))]:
        suffix = os.path.splitext(name)[1]
        if suffix in ('.br', '.gz'):
            continue
        has_copy = any(os.path.exists(os.path.join(page, name + s)) for _, s in COPIES)
        for accept, expect in (('gzip, deflate, br', 'br' if brotli else 'gzip'),
                               ('gzip, deflate', 'gzip'), ('identity', None)):
            expect_file = name + dict(COPIES).get(expect, '') if expect else name
            if not os.path.exists(os.path.join(page, expect_file)):
                expect, expect_file = None, name
            response, body = request(port, '/setkovid/' + asked, **{'Accept-Encoding': accept})
            h = response.getheader
            got = (response.status, (h('Content-Type') or '').split(';')[0],
                   h('Content-Encoding'), body == open(os.path.join(page, expect_file), 'rb').read())
            if got != (200, TYPES[suffix], expect, True):
                wrong.append('/setkovid/%s (%s): %s' % (asked, accept, got))
                continue
            if has_copy and 'accept-encoding' not in (h('Vary') or '').lower():
                wrong.append('%s (%s): Vary %s' % (name, accept, h('Vary')))
            if h('Cache-Control') != 'no-cache':
                wrong.append('%s: Cache-Control %s' % (name, h('Cache-Control')))
            tag, modified = h('ETag'), h('Last-Modified')
            repeat = {'If-None-Match': tag} if tag else {'If-Modified-Since': modified}
            again, _ = request(port, '/setkovid/' + asked, **dict(repeat, **{'Accept-Encoding': accept}))
            if again.status != 304:
                wrong.append('%s (%s): %s on a repeat with %s' % (name, accept, again.status, repeat))
    check(not wrong, '%s: each file with its type, the copy Accept-Encoding allows (%s), Vary, '
          'no-cache, 304 on a repeat%s' % (where, 'br' if brotli else 'gzip, no brotli',
                                           ': ' + '; '.join(wrong[:6]) if wrong else ''))
    response, _ = request(port, '/setkovid')
    check(response.status == 301 and (response.getheader('Location') or '').endswith('/setkovid/'),
          '%s: /setkovid leads to /setkovid/: %s %s'
          % (where, response.status, response.getheader('Location')))


def green(r, g, b):
    return g >= 100 and r < 80 and b < 80


def newly_green(before, after):
    """How many pixels the answer's dot turned green."""
    return sum(1 for old, new in zip(before.getdata(), after.getdata())
               if green(*new) and not green(*old))


def answer_drawn(tab, where):
    """The window appears; «Начало», an answer typed and «Принять ответ»
    draw a green dot."""
    window = tab.window_shown(60)
    if not check(bool(window), '%s: the window appears' % where):
        return False
    left, top = window[0], window[1]

    def click(point):
        tab.click(left + point[0], top + point[1])
    click(START)
    time.sleep(0.3)
    before = tab.shot(*window)
    for box, value in ((T1, -7), (T2, 1)):
        click(box)
        tab.select_all()
        tab.type(str(value))
    click(ACCEPT)
    drawn = 0
    for _ in range(40):
        drawn = newly_green(before, tab.shot(*window))
        if drawn > 4:
            break
        time.sleep(0.1)
    return check(drawn > 4, '%s: an answer is drawn (%d green pixels more)' % (where, drawn))


KEPT = """caches.keys().then(names => Promise.all(names.map(name =>
    caches.open(name).then(cache => cache.match('setkovid.wasm')))))
    .then(found => found.some(Boolean))"""


def over_https(browser, url, where):
    """The page with its service worker, and a reload offline; the tab and
    its browser context stay."""
    context = browser.new_context()
    tab = browser.page(context)
    tab.open(url)
    answer_drawn(tab, where + ' over HTTPS')
    check(bool(tab.wait_for('navigator.serviceWorker.ready.then(r => !!r.active '
                            '&& r.scope === location.href)', 30)),
          '%s over HTTPS: the service worker is active, its scope the page\'s folder' % where)
    check(bool(tab.wait_for(KEPT, 30)), '%s over HTTPS: the service worker keeps the program' % where)
    tab.s.call('Network.enable')
    tab.s.call('Network.emulateNetworkConditions', offline=True, latency=0,
               downloadThroughput=-1, uploadThroughput=-1)
    tab.s.call('Page.reload', ignoreCache=False)
    time.sleep(0.5)
    answer_drawn(tab, where + ' over HTTPS, reloaded offline')
    tab.s.call('Network.emulateNetworkConditions', offline=False, latency=0,
               downloadThroughput=-1, uploadThroughput=-1)
    return tab, context


def over_plain_http(browser, url, where):
    """From a name that is not localhost: no service worker, and nothing
    alarming said, on the page or in its console."""
    tab = browser.page(browser.new_context())
    tab.s.call('Log.enable')
    tab.open(url)
    answer_drawn(tab, where + ' over HTTP')
    time.sleep(1)
    tab.js('1')
    # Qt's own warnings (qt.qpa...) are the program's, whatever serves it.
    alarms = [e for e in tab.s.events
              if e['method'] == 'Runtime.exceptionThrown'
              or (e['method'] == 'Runtime.consoleAPICalled'
                  and e['params']['type'] in ('error', 'warning', 'assert')
                  and not str(e['params']['args'][0].get('value', '')).startswith('qt.'))
              or (e['method'] == 'Log.entryAdded'
                  and e['params']['entry']['level'] in ('error', 'warning'))]
    said = tab.js("document.getElementById('message').hidden ? '' : "
                  "document.getElementById('messageText').textContent")
    check(tab.js("!('serviceWorker' in navigator)") and not said and not alarms,
          '%s over HTTP from %s: no service worker, nothing said: %s %s'
          % (where, NAME, said, [str(e['params'])[:200] for e in alarms[:3]]))
    tab.close()


def new_version(root, browser, url, where):
    """A new version put in place while a pupil's page is open: the next
    visit runs it whole, and the old version's cache is gone."""
    pupil, context = over_https(browser, url, where)
    old = pupil.js('caches.keys()')
    page = root + PAGE
    kept = os.path.join(WORK, 'v1')
    shutil.rmtree(kept, ignore_errors=True)
    shutil.copytree(page, kept)
    # What a new version changes: the page, the program's script and the
    # service worker with its cache's name; their old copies replaced.
    changes = {'index.html': (b'<head>', b'<head>\n<meta name="version" content="new">'),
               'setkovid.js': (b'', b'\nself.newVersion = true;\n')}
    for name, (at, text) in changes.items():
        body = open(os.path.join(page, name), 'rb').read()
        body = body.replace(at, text, 1) if at else body + text
        replace(page, name, body)
    worker = open(os.path.join(page, 'sw.js'), 'rb').read()
    replace(page, 'sw.js', re.sub(rb"'setkovid-[0-9a-f]+'", b"'setkovid-0123456789abcdef'", worker))
    tab = browser.page(context)
    tab.open(url)
    tab.window_shown(60)
    time.sleep(0.5)
    state = """(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names[names.length - 1]);
        const page = await cache.match('./'), script = await cache.match('setkovid.js');
        return [!!document.querySelector('meta[name=version]'), self.newVersion === true,
                names, !!page && (await page.text()).includes('content="new"'),
                !!script && (await script.text()).includes('self.newVersion')];
    })()"""
    whole = ("%s.then(s => s[0] && s[1] && s[2].length === 1 "
             "&& s[2][0] === 'setkovid-0123456789abcdef' && s[3] && s[4] && s)" % state)
    found = settled(tab, whole, 30) or settled(tab, state, 5)
    check(found == [True, True, ['setkovid-0123456789abcdef'], True, True],
          '%s: a new version put in place while a page is open: the next visit runs it, '
          'page and script, the kept files are the new ones, the old cache %s gone: %s'
          % (where, old, found))
    tab.close()
    pupil.close()
    for name in list(changes) + ['sw.js']:
        for suffix in ('', '.br', '.gz'):
            if os.path.exists(os.path.join(kept, name + suffix)):
                shutil.copy2(os.path.join(kept, name + suffix), os.path.join(page, name + suffix))


def settled(tab, expression, seconds):
    """EXPRESSION's value once true, through the page's reloads."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = tab.js(expression)
            if value:
                return value
        except RuntimeError:  # the page loading again
            pass
        time.sleep(0.1)
    return None


def replace(folder, name, body):
    """NAME in FOLDER with new bytes, its gzip copy made again and its brotli
    copy left out (the server then sends the gzip one)."""
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(body)
    with open(os.path.join(folder, name + '.gz'), 'wb') as f:
        f.write(gzip.compress(body, 9))
    if os.path.exists(os.path.join(folder, name + '.br')):
        os.remove(os.path.join(folder, name + '.br'))


def served(root, server, where, brotli, browser, port, tls_port):
    if not check(server.wait_listening(port) and server.wait_listening(tls_port),
                 '%s starts on 127.0.0.1:%d and :%d' % (where, port, tls_port)):
        server.stop()
        return
    try:
        answers(root, port, where, brotli)
        response, body = request(tls_port, '/setkovid/', tls=True, **{'Accept-Encoding': 'br'})
        encoding = response.getheader('Content-Encoding')
        check(response.status == 200 and encoding == ('br' if brotli else None),
              '%s over HTTPS with the school\'s certificate: %s, %s'
              % (where, response.status, encoding))
        url = 'https://%s:%d/setkovid/' % (NAME, tls_port)
        new_version(root, browser, url, where)
        over_plain_http(browser, 'http://%s:%d/setkovid/' % (NAME, port), where)
    finally:
        server.stop()


def suite(root, browser):
    release = open(root + '/etc/debian_version').read().strip()
    where = 'Debian ' + release
    os.makedirs(root + '/etc/ssl/school', exist_ok=True)
    for name in ('server.pem', 'server.key'):
        shutil.copy(os.path.join(WORK, name), root + '/etc/ssl/school/')
    out = in_root(root, 'apt-get', 'install', '-y', '-q', '--no-install-recommends', '/out/' + DEB)
    if not check(out.returncode == 0, '%s: apt-get install ./%s' % (where, DEB)):
        print(out.stdout + out.stderr)
        return
    enabled = [in_root(root, 'a2query', switch, name).returncode == 0
               for switch, name in (('-c', 'setkovid-web'), ('-m', 'rewrite'), ('-m', 'headers'))]
    check(all(enabled), '%s: the package enabled its Apache configuration and the modules '
          'rewrite and headers: %s' % (where, enabled))
    port, tls_port = free_port(), free_port()
    served(root, apache(root, port, tls_port), where + ', Apache', True, browser, port, tls_port)
    port, tls_port = free_port(), free_port()
    served(root, nginx(root, port, tls_port), where + ', nginx', False, browser, port, tls_port)
    out = in_root(root, 'apt-get', 'install', '-y', '-q', 'libnginx-mod-http-brotli-static')
    check(out.returncode == 0 and os.path.exists(root + '/etc/nginx/snippets/setkovid-web-brotli.conf'),
          '%s: with the brotli module installed, the page\'s snippet turns brotli on' % where)
    port, tls_port = free_port(), free_port()
    served(root, nginx(root, port, tls_port), where + ', nginx with brotli', True, browser, port,
           tls_port)
    out = in_root(root, 'apt-get', 'remove', '-y', '-q', 'libnginx-mod-http-brotli-static')
    test = in_root(root, 'nginx', '-t')
    check(out.returncode == 0 and test.returncode == 0
          and not os.path.exists(root + '/etc/nginx/snippets/setkovid-web-brotli.conf'),
          '%s: with the brotli module removed, the brotli line goes and nginx takes its '
          'configuration: %s' % (where, test.stderr.strip()[-200:]))
    out = in_root(root, 'apt-get', 'remove', '-y', '-q', 'setkovid-web')
    gone = [in_root(root, 'a2query', '-c', 'setkovid-web').returncode != 0,
            not os.path.exists(root + '/etc/nginx/snippets/setkovid-web-brotli.conf'),
            not os.path.exists(root + PAGE)]
    check(out.returncode == 0 and all(gone), '%s: removed, the package leaves Apache\'s '
          'configuration disabled, nginx\'s brotli line and the page gone: %s' % (where, gone))
    server = apache(root, port, tls_port)
    if server.wait_listening(port):
        response, _ = request(port, '/setkovid/')
        check(response.status == 404, '%s, Apache after the removal: /setkovid/ %s'
              % (where, response.status))
    server.stop()


def documented():
    """docs/web.md shows each configuration as the package installs it."""
    docs = open(os.path.join(HERE, '..', '..', 'docs', 'web.md')).read()
    for name in ('apache.conf', 'nginx.conf'):
        body = open(os.path.join(HERE, '..', '..', 'web', 'server', name)).read()
        body = body.split('\n', 1)[1].rstrip('\n')  # after its licence's line
        shown = '\n'.join('    ' + line if line else '' for line in body.split('\n'))
        check(shown in docs, 'docs/web.md shows web/server/%s as installed' % name)


def main():
    documented()
    authority()
    browser = Browser()
    try:
        for root in ROOTS:
            try:
                suite(root, browser)
            except Exception as e:  # one failed root does not stop the other
                check(False, '%s: %s' % (root, e))
    finally:
        browser.close()
    print('%d failed' % len(failures))
    shutil.rmtree(WORK, ignore_errors=True)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
