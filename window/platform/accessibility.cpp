// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

#include <utility>
#include <vector>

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

// The classes with a role of their own, by name, as Qt's factory asks.
std::vector<std::pair<QLatin1String, QAccessible::Role>> &ownRoles()
{
    static std::vector<std::pair<QLatin1String, QAccessible::Role>> roles{
        {QLatin1String(StatusLine::staticMetaObject.className()), QAccessible::Notification}};
    return roles;
}

QAccessibleInterface *roleFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    for (const auto &[name, role] : ownRoles())
        if (className == name)
            return new QAccessibleWidget(widget, role);
    return nullptr;
}

} // namespace

void installAccessibleRoles(std::initializer_list<AccessibleRole> roles)
{
    static const bool installed = [&] {
        for (const AccessibleRole &own : roles)
            ownRoles().emplace_back(QLatin1String(own.widgetClass.className()), own.role);
        QAccessible::installFactory(roleFor);
        return true;
    }();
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
