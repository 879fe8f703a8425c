#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's page against a bare Qt window's page built the same way
(bench/web_bare.cpp), in headless Chromium over loopback: first painted
frame after navigation, bytes over the wire (brotli) on a first and a
second visit, and the renderer's memory beside a static page's. Figures
only: nothing passes or fails on them.
Usage: bench/web.py OUT BARE   (OUT: build-web/; BARE: web_bare's .js and
.wasm with their compressed copies; RUNS first visits of each, default 15)"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from page import Browser, Site  # noqa: E402

OUT, BARE = sys.argv[1], sys.argv[2]
RUNS = int(os.environ.get('RUNS', '15'))

# Set on the page before anything of it runs: the time, from navigation, of
# the first frame in which a window's canvas holds a painted pixel.
FIRST_PAINT = """
(() => {
    const look = () => {
        const host = document.querySelector('#screen #qt-shadow-container');
        for (const canvas of host ? host.shadowRoot.querySelectorAll('canvas') : []) {
            if (!canvas.width) continue;
            const context = canvas.getContext('2d');
            if (!context) continue;
            const pixel = context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
            if (pixel[3]) { window.firstPaint = performance.now(); return; }
        }
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
})();
"""


def bare_site():
    """The bare window's page: the program's page with the bare window's
    files, and no service worker."""
    folder = tempfile.mkdtemp(prefix='web-bare-')
    for name in os.listdir(BARE):
        shutil.copy(os.path.join(BARE, name), folder)
    page = open(os.path.join(OUT, 'index.html'), encoding='utf-8').read()
    size = os.path.getsize(os.path.join(BARE, 'web_bare.wasm'))
    page = page.replace('setkovid.wasm', 'web_bare.wasm').replace('setkovid.js', 'web_bare.js')
    page = page.replace('window.setkovid_entry', 'window.web_bare_entry')
    page = re.sub(r'const wasmSize = \d+;', 'const wasmSize = %d;' % size, page)
    # The bare window draws no backdrop.
    page = re.sub(r'const bakedRatios = \[[^\]]*\];', 'const bakedRatios = [];', page)
    page = page.replace("navigator.serviceWorker.register('sw.js')", 'Promise.resolve()')
    with open(os.path.join(folder, 'index.html'), 'w', encoding='utf-8') as f:
        f.write(page)
    for suffix, command in (('.gz', ['gzip', '-9', '-n', '-k', '-f']),
                            ('.br', ['brotli', '-q', '11', '-k', '-f'])):
        subprocess.run(command + [os.path.join(folder, 'index.html')], check=True)
    return folder


def first_visit(site):
    """First paint (ms) and bytes sent on a first visit with a fresh
    profile, then the bytes of a second visit once the service worker (if
    any) has everything."""
    browser = Browser()
    try:
        return visits(browser, site)
    finally:
        browser.close()


def visits(browser, site):
    tab = browser.page()
    tab.s.call('Page.addScriptToEvaluateOnNewDocument', source=FIRST_PAINT)
    sent = site.sent
    tab.open(site.url)
    paint = tab.wait_for('window.firstPaint', 60)
    tab.wait_for("""navigator.serviceWorker.getRegistration().then(r =>
        !r || !!r.active)""", 30)
    time.sleep(1)
    first = site.sent - sent
    sent = site.sent
    tab.open(site.url)
    tab.wait_for('window.firstPaint', 60)
    time.sleep(0.5)
    second = site.sent - sent
    tab.close()
    return paint, first, second


def renderer_memory(url):
    """The largest renderer's resident memory (MB) with that page alone open,
    a few seconds after it loaded."""
    browser = Browser()
    try:
        tab = browser.page()
        tab.open(url)
        tab.wait_for("document.readyState === 'complete'", 30)
        time.sleep(4)
        out = subprocess.run(['ps', '-e', '-o', 'pid=,ppid=,rss=,args='], capture_output=True,
                             text=True).stdout
        rows = [line.split(None, 3) for line in out.splitlines()]
        family, grew = {browser.process.pid}, True
        while grew:
            grew = False
            for pid, ppid, _, _ in rows:
                if int(ppid) in family and int(pid) not in family:
                    family.add(int(pid))
                    grew = True
        return max(int(rss) / 1024 for pid, _, rss, args in rows
                   if int(pid) in family and '--type=renderer' in args)
    finally:
        browser.close()


def main():
    program, bare = Site(OUT), Site(bare_site())
    figures = {'program': [], 'bare': []}
    for _ in range(RUNS):
        for name, site in (('program', program), ('bare', bare)):
            figures[name].append(first_visit(site))
    print('| | first paint, ms (median, min–max) | first visit, bytes | second visit, bytes |')
    print('|---|---|---|---|')
    medians = {}
    for name, runs in figures.items():
        paints = [r[0] for r in runs if r[0]]
        medians[name] = (statistics.median(paints), statistics.median(r[1] for r in runs))
        print('| %s | %.0f (%.0f–%.0f) | %d | %d |'
              % (name, medians[name][0], min(paints), max(paints),
                 statistics.median(r[1] for r in runs), max(r[2] for r in runs)))
    print('| program / bare | %.2f | %.2f | |'
          % (medians['program'][0] / medians['bare'][0], medians['program'][1] / medians['bare'][1]))
    static = 'data:text/html;charset=utf-8,<!doctype html><title>Сетковид</title><p>Сетковид</p>'
    print('\nrenderer memory, MB: program %.0f, bare window %.0f, static page %.0f'
          % (renderer_memory(program.url), renderer_memory(bare.url), renderer_memory(static)))
    program.close()
    bare.close()


main()
