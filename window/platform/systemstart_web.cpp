// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the page is the program's display (web/index.html holds the
// window at its size, centred), and the page tells the pupil that the
// program has ended (lastwords_web.cpp ends it with a line). The faces and
// Qt's Russian texts are inside the program (faces_embedded.cpp).
#include "systemstart.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontInfo>
#include <QIcon>
#include <QLoggingCategory>
#include <QPointer>
#include <QRawFont>
#include <QResource>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <QtGui/private/qaccessiblebridgeutils_p.h>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <memory>
#include <utility>

namespace setkovid {

namespace {

QPointer<QWidget> shownWindow;
// The window's icon, given back once the first frame is drawn.
std::unique_ptr<QIcon> iconToGiveBack;

void afterFirstFrame();

// Qt 6.8 draws a window of one size at the density it was shown at, whatever
// the page's density becomes (zoom, another screen); a size changed and given
// back has it drawn at the page's.
void densityChanged()
{
    addImagesFromPage();
    if (!shownWindow)
        return;
    const QSize size = shownWindow->size();
    shownWindow->setFixedSize(size + QSize(1, 1));
    shownWindow->setFixedSize(size);
}

void endProgram(void *)
{
    emscripten_force_exit(0);
}

// The window hidden is the program's end («Выход»): the page's loop would
// keep it alive for ever, so the end is forced and the page told. The end
// unwinds the program by an exception, which from within the browser's
// event (the click) would reach the page's console as an uncaught one; from
// a callback of emscripten's own it ends there.
class EndWhenHidden final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == parent())
            emscripten_async_call(endProgram, nullptr, 0);
        return false;
    }
};

} // namespace

EMSCRIPTEN_BINDINGS(setkovid_page)
{
    emscripten::function("setkovidDensityChanged", &densityChanged);
    emscripten::function("setkovidAfterFirstFrame", &afterFirstFrame);
}

// Each density the page takes calls densityChanged once, when the page has
// fetched the backdrop of that density (or failed to: the window then scales
// the one it has).
// clang-format off
EM_JS(void, watchPageDensity, (), {
    const watch = function() {
        const query = matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
        query.addEventListener('change', function() {
            const fetched = Module.setkovidImagesFor
                ? Module.setkovidImagesFor(window.devicePixelRatio) : null;
            Promise.resolve(fetched).catch(function() {}).then(function() {
                Module.setkovidDensityChanged();
            });
            watch();
        }, {once : true});
    };
    watch();
});

// The images the page fetched, in Module.setkovidImages (resource files,
// one Uint8Array each): the size of the one at `index`, or -1 past the last.
EM_JS(int, pageImageSize, (int index), {
    const images = Module.setkovidImages || [];
    if (index >= images.length)
        return -1;
    return images[index] ? images[index].length : 0;
});

// Copies the image at `index` to `to` and lets the page's copy go.
EM_JS(void, takePageImage, (int index, unsigned char *to), {
    HEAPU8.set(Module.setkovidImages[index], to);
    Module.setkovidImages[index] = null;
});

// Qt 6.8 lays a window's canvas out at the height of its box and the width
// its pixels' proportions give it (705.5 × 487 CSS pixels for 1059 × 731 at
// 1.5), which the browser resamples into a blur. Each canvas is laid out at
// exactly its pixels over the density Qt drew them at, the boxes around it
// following it, and a whole number of device pixels from the screen's
// corner, so that each pixel of Qt's is one of the screen's; the page sets
// the screen's place on a whole device pixel (web/index.html.in). The
// title bar of a message box speaks in `titleFace`, which the page knows by
// the window's faces given it (offerFaceToPage), at `titleSize` CSS pixels.
EM_JS(void, keepCanvasesOnTheirPixels, (const char *titleFace, int titleWeight, int titleSize), {
    const rules = '.qt-window-contents, .qt-window-canvas-container {' +
        ' width: min-content !important; height: min-content !important; }' +
        ' .qt-window canvas { flex: none; }' +
        ' .title-bar .window-name { font-family: "' + UTF8ToString(titleFace) + '", sans-serif;' +
        ' font-weight: ' + titleWeight + '; font-size: ' + titleSize + 'px; }';
    // Qt's density: the page's, less a phone's zoom out.
    const density = function() {
        const scale = window.visualViewport ? window.visualViewport.scale : 1;
        return Math.min(window.devicePixelRatio * scale, window.devicePixelRatio);
    };
    // Its size, and its place a whole number of device pixels from the
    // screen's (a message box's, which Qt puts on whole CSS pixels), once
    // it is shown.
    const fit = function(canvas, host) {
        const d = density();
        canvas.style.width = canvas.width / d + 'px';
        canvas.style.height = canvas.height / d + 'px';
        canvas.style.marginLeft = canvas.style.marginTop = '0px';
        const place = canvas.getBoundingClientRect();
        if (place.width === 0)
            return; // not shown yet
        const screen = host.getBoundingClientRect();
        const x = (place.left - screen.left) * d;
        const y = (place.top - screen.top) * d;
        canvas.style.marginLeft = (Math.round(x) - x) / d + 'px';
        canvas.style.marginTop = (Math.round(y) - y) / d + 'px';
    };
    for (const screen of Module.qtContainerElements || []) {
        const host = screen.querySelector('#qt-shadow-container');
        if (!host)
            continue;
        const style = document.createElement('style');
        style.textContent = rules;
        host.shadowRoot.appendChild(style);
        const fitAll = function(within) {
            within.querySelectorAll('canvas').forEach(function(canvas) { fit(canvas, host); });
        };
        new MutationObserver(function(changes) {
            for (const change of changes) {
                const target = change.target;
                if (change.attributeName === 'style' && target.classList.contains('qt-window'))
                    fitAll(target); // shown, moved
                else if (change.type === 'attributes' && target.tagName === 'CANVAS'
                         && change.attributeName !== 'style')
                    fit(target, host);
                for (const node of change.addedNodes)
                    if (node.querySelectorAll)
                        fitAll(node);
            }
        }).observe(host.shadowRoot, {subtree : true, childList : true, attributes : true,
                                     attributeFilter : [ 'width', 'height', 'style' ]});
        fitAll(host.shadowRoot);
    }
});

// The face at `data` to the page, under `family`, for Qt's words the page
// sets itself (the title bar's); the page keeps a copy.
EM_JS(void, offerFaceToPage, (const char *family, int weight, const unsigned char *data, int size), {
    if (typeof FontFace !== 'function' || !document.fonts)
        return;
    const face = new FontFace(UTF8ToString(family), HEAPU8.slice(data, data + size),
                              {weight : String(weight)});
    document.fonts.add(face);
    face.load().catch(function() {});
});

// Qt 6.8 opens its windows to screen readers only once a reader presses a
// hidden button of Qt's, named in English; the desktop's window is open to
// them from the start. Pressing it builds Qt's tree of the window's controls
// for the browser's readers there and then. False where the button is not
// there (yet).
EM_JS(bool, pressScreenReaderButton, (), {
    for (const screen of Module.qtContainerElements || []) {
        const host = screen.querySelector('#qt-shadow-container');
        const button = host && host.shadowRoot.querySelector('button.hidden-visually-read-by-screen-reader');
        if (!button)
            continue;
        button.click();
        // The keyboard's keys stay with the window, as on the desktop.
        const canvas = host.shadowRoot.querySelector('.qt-window canvas');
        if (canvas)
            canvas.focus();
        return true;
    }
    return false;
});

// Calls afterFirstFrame once the window's first frame is drawn and the page
// has nothing else to do.
EM_JS(void, callAfterFirstFrame, (), {
    const after = function() { Module.setkovidAfterFirstFrame(); };
    requestAnimationFrame(function() {
        if (typeof requestIdleCallback === 'function')
            requestIdleCallback(after, {timeout : 1000});
        else
            setTimeout(after, 100);
    });
});

// Gives the element of Qt's tree with that id the name a reader reads.
EM_JS(void, nameForScreenReaders, (const char *id, const char *name), {
    for (const screen of Module.qtContainerElements || []) {
        const host = screen.querySelector('#qt-shadow-container');
        const element = host && host.shadowRoot.getElementById(UTF8ToString(id));
        if (element)
            element.setAttribute('aria-label', UTF8ToString(name));
    }
});

// clang-format on

namespace {

// Qt 6.8's tree names a box only by an attribute no reader reads (a button
// by its text, which is its name): every box of `control` and below is
// named as AT-SPI names it on the desktop.
void nameBoxes(QAccessibleInterface *control)
{
    if (!control)
        return;
    if (control->role() == QAccessible::EditableText) {
        nameForScreenReaders(QAccessibleBridgeUtils::accessibleId(control).toStdString().c_str(),
                             control->text(QAccessible::Name).toStdString().c_str());
    }
    for (int i = 0; i < control->childCount(); ++i)
        nameBoxes(control->child(i));
}

// The font of a message box, which its title bar speaks in too.
QFont titleFont()
{
    return QApplication::font("QMessageBox");
}

// Where the program's faces lie: those it carries, and Qt's own for the page
// (its default, which the message boxes speak in).
constexpr const char *FaceFolders[] = {":/faces", ":/fonts"};

// The face of the message boxes' font, given to the page for their title
// bars.
void offerTitleFace()
{
    const QFont font = titleFont();
    for (const char *folder : FaceFolders) {
        const QDir faces(QString::fromLatin1(folder));
        for (const QString &name : faces.entryList(QDir::Files)) {
            const QByteArray bytes = QResource(faces.filePath(name)).uncompressedData();
            const QRawFont raw(bytes, QFontInfo(font).pixelSize());
            if (raw.familyName() == font.family() && raw.weight() == font.weight()
                && raw.style() == QFont::StyleNormal) {
                offerFaceToPage(raw.familyName().toStdString().c_str(),
                                raw.weight(),
                                reinterpret_cast<const unsigned char *>(bytes.constData()),
                                int(bytes.size()));
                return;
            }
        }
    }
}

// What would hold the first frame back: Qt builds its tree for the readers
// in one go when the button is pressed (and gives that tree the application
// only once the program's loop runs), and makes a PNG of the window's icon
// for a title bar that the page's window has not; a message box shows the
// icon in its own.
void afterFirstFrame()
{
    if (!shownWindow)
        return;
    if (iconToGiveBack)
        shownWindow->setWindowIcon(*std::exchange(iconToGiveBack, nullptr));
    offerTitleFace();
    // Qt builds the readers' tree from the application down and warns that
    // the application, which has no window, gets no place on the page; its
    // element is never shown (no window holds it), so the warning is
    // Qt's alone.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.accessibility.warning=false"));
    const bool pressed = pressScreenReaderButton();
    QLoggingCategory::setFilterRules(QString());
    if (pressed)
        nameBoxes(QAccessible::queryAccessibleInterface(shownWindow));
}

} // namespace

void addImagesFromPage()
{
    static int taken = 0;
    for (int size = pageImageSize(taken); size >= 0; size = pageImageSize(++taken)) {
        if (size == 0)
            continue;
        // Qt reads a resource file where it lies, for as long as the
        // program runs.
        auto *file = new uchar[size];
        takePageImage(taken, file);
        if (!QResource::registerResource(file))
            delete[] file;
    }
}

// Qt's bundled FreeType hints the faces fully by default, which thins the
// bold stems; in height alone they are drawn as on the Linux desktop.
QFont::HintingPreference standInFacesHinting()
{
    return QFont::PreferVerticalHinting;
}

// The page has no window manager: the window has no title bar of Qt's
// inside the page (the tab is its title; the title bar's hints would bring
// Qt's frame back) and fills the place the page holds for it, Qt's screen;
// show() would stretch it over the whole page.
void showWindow(QWidget &window)
{
    // Given new flags and shown again, the window had Qt pass the keyboard's
    // focus on from the control that had it to the next one: the control
    // gets it back, as a desktop window keeps it.
    const QPointer<QWidget> focus = window.focusWidget();
    iconToGiveBack = std::make_unique<QIcon>(window.windowIcon());
    window.setWindowIcon(QIcon());
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.move(window.screen()->geometry().topLeft());
    window.setVisible(true);
    if (focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
    // The keyboard's keys go to the window from the start, as on a desktop,
    // where the window manager makes a new window the active one.
    window.activateWindow();
    callAfterFirstFrame();
    window.installEventFilter(new EndWhenHidden(&window));
    shownWindow = &window;
    const QFont title = titleFont();
    keepCanvasesOnTheirPixels(title.family().toStdString().c_str(),
                              title.weight(),
                              QFontInfo(title).pixelSize());
    watchPageDensity();
}

} // namespace setkovid
