#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's page in Chromium, driven as a pupil drives it: real mouse,
keyboard and touch events through the DevTools protocol, read back from the
page's pixels and its accessibility tree. The Linux program's pictures
(WINDOW_PICTURE, tests/e2e/window_picture.cpp off screen at each density)
are the reference, pixel for pixel.
Usage: test_page.py OUT   (OUT: build-web/, as scripts/web leaves it)"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page import Browser, Site  # noqa: E402

OUT = sys.argv[1]
WINDOW_PICTURE = os.environ['WINDOW_PICTURE']
WORK = tempfile.mkdtemp(prefix='web-test-')

# The controls' centres in the window, in CSS pixels (tests/e2e/xsession.sh).
START, ACCEPT, NEXT, EXIT = (128, 20), (484, 396), (484, 436), (212, 452)
T1, T2 = (448, 366), (544, 366)
# A place in the window with no control: its background.
EMPTY = (400, 470)
VERTICES = [(-7, 1), (5, -6), (-3, 0), (0, -6), (-4, -1), (-6, -4), (4, -4), (2, -1), (-5, 3),
            (5, 1), (3, 3)]
# Where the pointer rests while the pictures are read: outside the window.
AWAY = (2, 2)

failures = []


def check(ok, what):
    print(('PASS: ' if ok else 'FAIL: ') + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def reference(density):
    """The Linux program's pictures after each step at that density, and
    their rectangles in the window."""
    folder = os.path.join(WORK, 'linux-%s' % density)
    if not os.path.isdir(folder):
        env = dict(os.environ, QT_SCALE_FACTOR=str(density))
        subprocess.run([WINDOW_PICTURE, folder, 'exercise'], env=env, check=True,
                       stderr=subprocess.DEVNULL)
    regions = {}
    for line in open(os.path.join(folder, 'regions.txt')):
        name, *numbers = line.split()
        regions[name] = tuple(int(n) for n in numbers)
    return folder, regions


def differing(a, b):
    if a.size != b.size:
        return a.size[0] * a.size[1] or 1
    diff = ImageChops.difference(a.convert('RGB'), b.convert('RGB')).convert('L')
    return sum(1 for v in diff.getdata() if v)


def same_ink(a, b):
    """The dark pixels of a and b are as many, to 3 %, and centred at the same
    place, to a pixel and a half."""
    def ink(image):
        dark = image.convert('L').point(lambda v: 255 if v < 128 else 0)
        w = dark.width
        points = [(n % w, n // w) for n, v in enumerate(dark.getdata()) if v]
        if not points:
            return 0, (0, 0)
        return len(points), (sum(x for x, _ in points) / len(points),
                             sum(y for _, y in points) / len(points))
    (count_a, centre_a), (count_b, centre_b) = ink(a), ink(b)
    return (abs(count_a - count_b) <= 0.03 * max(count_a, count_b, 1)
            and all(abs(p - q) <= 1.5 for p, q in zip(centre_a, centre_b)))


class Window:
    """The window on the page: clicks and reads in the window's own CSS
    pixels."""

    def __init__(self, tab):
        self.tab = tab
        place = tab.window_shown()
        if not place:
            raise RuntimeError('the window never appeared')
        self.left, self.top, self.width, self.height = place

    def at(self, point):
        return self.left + point[0], self.top + point[1]

    def click(self, point):
        self.tab.click(*self.at(point))
        self.tab.mouse('mouseMoved', *AWAY)

    def region(self, rect):
        """The page's device pixels where the window has `rect`, cut as Qt
        cuts a grab of it at the density."""
        d = self.tab.density
        x, y, w, h = rect
        # The whole view, cut in device pixels: a clip in CSS pixels is
        # rounded by the browser.
        full = self.tab.shot(0, 0, *self.tab.js('[window.innerWidth, window.innerHeight]'))
        left, top = round((self.left + x) * d), round((self.top + y) * d)
        return full.crop((left, top, left + round(w * d), top + round(h * d)))

    def answer(self, x, y):
        for box, value in ((T1, x), (T2, y)):
            self.click(box)
            self.tab.select_all()
            self.tab.type(str(value))


# The backdrop alone: left of the left picture, right of the right one.
BACKDROP = ('backdrop-left', 'backdrop-right')


def same_pictures(window, folder, regions, step, parts=('p1', 'p2', 'caption')):
    """The window's pictures equal the Linux program's after `step`, once
    painted (a few tries)."""
    counts = {}
    for _ in range(40):
        counts = {}
        for part in parts:
            theirs = Image.open(os.path.join(folder, '%s-%s.png' % (step, part)))
            ours = window.region(regions[part])
            ours = ours.crop((0, 0) + theirs.size)
            counts[part] = differing(ours, theirs)
            # Away from density 1 the caption's glyphs, rasterised and placed
            # by Qt's own FreeType and HarfBuzz here and by Debian 12's on
            # Linux, stand up to a device pixel apart: the same ink at the same
            # place, to a pixel and a half and to 3 %.
            if part == 'caption' and window.tab.density != 1 and same_ink(ours, theirs):
                counts[part] = 0
            if counts[part]:
                ours.save(os.path.join(WORK, 'web-%s-%s-%s.png' % (window.tab.density, step, part)))
        if not any(counts.values()):
            return True
        time.sleep(0.1)
    check(False, 'after %s at %sx the pictures differ from the Linux program\'s: %s'
          % (step, window.tab.density, counts))
    return False


def open_page(browser, site, density, context=None, **metrics):
    tab = browser.page(context)
    tab.set_density(density, **metrics)
    tab.open(site.url)
    return tab


def whole_exercise(browser, site, density):
    folder, regions = reference(density)
    tab = open_page(browser, site, density)
    window = Window(tab)
    check((round(window.width), round(window.height)) == regions['window'][2:],
          'at %sx the window is %s x %s CSS pixels' % (density, window.width, window.height))
    ok = True
    window.click(START)
    check(same_pictures(window, folder, regions, 'start', parts=BACKDROP),
          "at %sx the window's backdrop beside the pictures is the Linux program's" % density)
    ok &= same_pictures(window, folder, regions, 'start')
    for n, (x, y) in enumerate(VERTICES, 1):
        window.answer(x, y)
        window.click(ACCEPT)
        ok &= same_pictures(window, folder, regions, 'accept-%d' % n)
        window.click(NEXT)
        ok &= same_pictures(window, folder, regions, 'next-%d' % n)
        if not ok:
            break
    check(ok, 'at %sx the whole exercise by clicks and typing: both pictures and the caption '
          'as the Linux program draws them after each step' % density)
    tab.close()


def messages_closed_by_enter(browser, site):
    folder, regions = reference(1)
    tab = open_page(browser, site, 1)
    window = Window(tab)
    window.click(START)
    same_pictures(window, folder, regions, 'start')
    before = window.region(regions['p2'])
    for x, what in (('99', 'range'), ('x', 'number')):
        window.answer(x, 1)
        window.click(ACCEPT)
        shown = False
        for _ in range(50):
            if differing(window.region(regions['p2']), before):
                shown = True
                break
            time.sleep(0.1)
        names = ax_names(tab)
        text = {'range': 'не должны быть больше 8', 'number': 'должны быть числами'}[what]
        check(shown and any(text in n for n in names),
              'the %s message shows over the window' % what)
        tab.enter()
        closed = False
        for _ in range(50):
            if not differing(window.region(regions['p2']), before):
                closed = True
                break
            time.sleep(0.1)
        check(closed, 'Enter closes the %s message and the answer is not drawn' % what)
    tab.close()


def ax_nodes(tab):
    tab.s.call('Accessibility.enable')
    return tab.s.call('Accessibility.getFullAXTree')['nodes']


def ax_names(tab):
    return [n.get('name', {}).get('value', '') for n in ax_nodes(tab)]


def accessibility(browser, site):
    tab = open_page(browser, site, 1)
    Window(tab)
    seen = []
    for _ in range(50):
        seen = [(n.get('role', {}).get('value'), n.get('name', {}).get('value'))
                for n in ax_nodes(tab) if not n.get('ignored')]
        if ('button', 'Начало') in seen:
            break
        time.sleep(0.1)
    # As AT-SPI has them on the desktop.
    for role, name in (('button', 'Начало'), ('button', 'Дальше'), ('button', 'Выход'),
                       ('button', 'Принять ответ'), ('textbox', 'Координата x'),
                       ('textbox', 'Координата y')):
        check((role, name) in seen, 'the accessibility tree has the %s «%s»' % (role, name))
    tab.close()


def keyboard(browser, site):
    """The desktop's tab order, Space on a button and Esc pressing nothing,
    told by what they do: «Начало» has the focus first; four Tabs on
    (Дальше, Выход, Принять ответ) the x box, then the y box; two Shift+Tabs
    back «Принять ответ»."""
    folder, regions = reference(1)
    tab = open_page(browser, site, 1)
    window = Window(tab)
    # The page's window gets the keyboard once clicked, as a pupil clicks a
    # page before typing into it (a desktop gives it to a new window).
    window.click(EMPTY)
    tab.key('Escape', 'Escape', 27)
    tab.key(' ', 'Space', 32, ' ')
    check(same_pictures(window, folder, regions, 'start'),
          'Esc presses nothing and Space presses «Начало», which has the focus at the start')
    for _ in range(4):
        tab.tab()
    tab.type(str(VERTICES[0][0]))
    tab.tab()
    tab.type(str(VERTICES[0][1]))
    for _ in range(2):
        tab.key('Tab', 'Tab', 9, modifiers=8)
    tab.key(' ', 'Space', 32, ' ')
    check(same_pictures(window, folder, regions, 'accept-1'),
          'Tab goes through «Дальше», «Выход», «Принять ответ» to the x box, then the y box, '
          'and Shift+Tab back')
    tab.close()


def page_message(tab):
    """The page's own message, once it shows one (the tab may still hold
    the blank document it had before the page)."""
    return tab.wait_for("""(() => {
        const message = document.getElementById('message');
        return message && !message.hidden && document.getElementById('messageText').textContent;
    })()""", 20)


def exit_and_start_again(browser, site):
    tab = open_page(browser, site, 1)
    window = Window(tab)
    window.click(EXIT)
    said = page_message(tab)
    check(bool(said) and 'завершила работу' in said
          and tab.js("document.getElementById('screen').childElementCount") == 0,
          '«Выход» ends the program; the page says so and keeps nothing of it: %s' % said)
    box = tab.js("""(() => { const r = document.getElementById('again').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2]; })()""")
    tab.click(*box)
    time.sleep(0.5)
    check(bool(tab.window_shown()), '«Запустить снова» starts the program again')
    tab.close()


def offline_reload(browser, site):
    tab = open_page(browser, site, 1)
    Window(tab)
    check(bool(tab.wait_for('navigator.serviceWorker.ready.then(r => !!r.active)', 20)),
          'the service worker is active after the first visit')
    check(bool(tab.wait_for(PROGRAM_KEPT, 20)), 'the service worker keeps the program')
    tab.s.call('Network.enable')
    tab.s.call('Network.emulateNetworkConditions', offline=True, latency=0,
               downloadThroughput=-1, uploadThroughput=-1)
    asked = len(site.requests)
    tab.s.call('Page.reload', ignoreCache=False)
    time.sleep(0.5)
    folder, regions = reference(1)
    window = Window(tab)
    window.click(START)
    check(same_pictures(window, folder, regions, 'start'),
          'offline, the page reloads from the service worker and the exercise starts')
    check(len(site.requests) == asked,
          'the reload asked the server for nothing: %s' % site.requests[asked:])
    tab.s.call('Network.emulateNetworkConditions', offline=False, latency=0,
               downloadThroughput=-1, uploadThroughput=-1)
    tab.close()


# True once the service worker keeps the program.
PROGRAM_KEPT = """caches.keys().then(names => Promise.all(names.map(name =>
    caches.open(name).then(cache => cache.match('setkovid.wasm')))))
    .then(found => found.some(Boolean))"""


def first_visit_fetches_once(browser, site):
    """A first visit (a context of its own, nothing kept) asks the server for
    each file once: the service worker keeps what the page downloaded."""
    answered = len(site.whole)
    tab = open_page(browser, site, 1, context=browser.new_context())
    Window(tab)
    check(bool(tab.wait_for(PROGRAM_KEPT, 20)), 'the service worker keeps the program')
    time.sleep(0.5)
    whole = site.whole[answered:]
    twice = sorted({name for name in whole if whole.count(name) > 1})
    check(whole.count('setkovid.wasm') == 1 and not twice,
          'a first visit downloads each file once: %s' % whole)
    tab.close()


def wasm_not_fetched(browser, site):
    site.broken.add('setkovid.wasm')
    tab = open_page(browser, site, 1, context=browser.new_context())
    said = page_message(tab)
    check(bool(said) and said.startswith('Не удалось загрузить программу'),
          'without the .wasm the page says so in Russian: %s' % said)
    site.broken.clear()
    tab.close()


def touch(browser, site):
    folder, regions = reference(1)
    tab = browser.page()
    tab.s.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=1)
    tab.set_density(1)
    tab.open(site.url)
    window = Window(tab)
    tab.tap(*window.at(START))
    check(same_pictures(window, folder, regions, 'start'), 'a tap on «Начало» starts the exercise')
    for box, value in ((T1, VERTICES[0][0]), (T2, VERTICES[0][1])):
        tab.tap(*window.at(box))
        focused = tab.wait_for("document.activeElement && document.activeElement.tagName", 5)
        check(focused in ('INPUT', 'TEXTAREA'),
              'a tap into a box focuses an element that brings up the on-screen keyboard: %s'
              % focused)
        tab.select_all()
        tab.s.call('Input.insertText', text=str(value))
    tab.tap(*window.at(ACCEPT))
    check(same_pictures(window, folder, regions, 'accept-1'),
          'what the on-screen keyboard typed reaches the boxes and is drawn')
    tab.close()


def density_change(browser, site):
    folder, regions = reference(2)
    tab = open_page(browser, site, 1)
    window = Window(tab)
    window.click(START)
    time.sleep(0.3)
    tab.set_density(2)
    window = Window(tab)
    check(same_pictures(window, folder, regions, 'start', parts=('p1', 'p2', 'caption') + BACKDROP),
          'the density changed from 1 to 2 while the page is open: the window drawn at 2x, '
          'its backdrop too')
    tab.close()


def phone(browser, site):
    tab = open_page(browser, site, 2, width=360, height=640, mobile=True)
    window = Window(tab)
    inner = tab.js('window.innerWidth')
    check(window.left >= 0 and window.left + window.width <= inner + 0.5,
          'on a phone 360 pixels wide the window fits whole: %s..%s of %s'
          % (window.left, window.left + window.width, inner))
    tab.close()


def main():
    site = Site(OUT)
    browser = Browser()
    try:
        # First, while no other context has a service worker that may ask
        # for its script again.
        for test in (first_visit_fetches_once,
                     lambda: [whole_exercise(browser, site, d) for d in (1, 1.25, 1.5, 2)],
                     messages_closed_by_enter, accessibility, keyboard, exit_and_start_again,
                     offline_reload, wasm_not_fetched, touch, density_change, phone):
            try:
                test() if test.__code__.co_argcount == 0 else test(browser, site)
            except Exception as e:  # one failed test does not stop the others
                check(False, '%s: %s' % (getattr(test, '__name__', 'test'), e))
    finally:
        browser.close()
        site.close()
    print('%d failed' % len(failures))
    if failures:
        print('the pictures that differ are in ' + WORK)
        return 1
    shutil.rmtree(WORK, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
