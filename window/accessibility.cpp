// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "coordinatepicture.h"
#include "form1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

namespace setkovid {

namespace {

// Shows nothing, takes no focus; its name is the last line said.
class StatusLine final : public QWidget
{
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("statusLine"));
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        hide();
    }
};

template<typename T>
bool isClass(const QString &className)
{
    return className == QLatin1String(T::staticMetaObject.className());
}

QAccessibleInterface *roleFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (isClass<Form1>(className))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (isClass<CoordinatePicture>(className))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (isClass<StatusLine>(className))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static const bool installed = (QAccessible::installFactory(roleFor), true);
    Q_UNUSED(installed);
}

Announcer::Announcer(QWidget &window)
    : m_window(window)
{}

void Announcer::announce(const QString &text)
{
    if (text.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QObject *source = QApplication::focusWidget();
    QAccessibleAnnouncementEvent event(source ? source : &m_window, text);
    QAccessible::updateAccessibility(&event);
#else
    // A reader speaks a notification as it comes into view; Qt tells it so
    // whenever the widget is shown, whatever its size.
    if (!m_statusLine)
        m_statusLine = new StatusLine(&m_window);
    m_statusLine->setAccessibleName(text);
    m_statusLine->hide();
    m_statusLine->show();
#endif
}

} // namespace setkovid

#include "accessibility.moc"
