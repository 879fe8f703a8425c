// SPDX-License-Identifier: GPL-3.0-or-later
// A blank around a number is read as nothing, anything else makes the text
// no number. Which characters are blanks is checked here against Qt's own
// Unicode tables, for every character they know: a missing range would be a
// paste refused for a mark the pupil cannot see, an extra one a letter that
// slipped through.

#include "conversion.h"

#include <QChar>
#include <QString>
#include <QtTest>

using namespace setkovid;

class tst_Blanks : public QObject
{
    Q_OBJECT

private slots:
    void everyWhiteSpaceAndFormatMarkAroundANumberIsReadAsNothing();
};

void tst_Blanks::everyWhiteSpaceAndFormatMarkAroundANumberIsReadAsNothing()
{
    const QChar::UnicodeVersion known = QChar::currentUnicodeVersion();
    int blanks = 0, checked = 0;
    QStringList wrong;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QChar::UnicodeVersion since = QChar::unicodeVersion(c);
        if (since == QChar::Unicode_Unassigned || since > known)
            continue;
        const bool blank = QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format;
        const std::string around = QString::fromUcs4(&c, 1).toStdString();
        const NumberText n = TextToDouble(around + "5" + around);
        const bool readAsFive = n.kind == NumberText::Kind::Number && n.value == 5;
        if (readAsFive != blank || isBlank(c) != blank)
            wrong << QStringLiteral("U+%1")
                         .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                         .toUpper();
        blanks += blank;
        ++checked;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
    // The tables were really read: Unicode has well over a hundred of each.
    QVERIFY2(blanks > 150 && checked > 100000, qPrintable(QString::number(blanks)));
}

QTEST_GUILESS_MAIN(tst_Blanks)
#include "tst_blanks.moc"
