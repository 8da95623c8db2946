// The plain order stands in for the collator only where the two agree: a table of locales and
// names, each checked against the collator itself.

#include "ui/app/NameOrder.h"

#include <QCollator>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace morvane;

// Checks sorted name lists against a reference order built directly with QCollator. Each data row
// carries a locale, a list of names and whether the plain shortcut should apply; the matching test
// checks that decision, then compares the sorted result with the reference. A second pair of slots
// shows that byte order alone would be wrong for Czech, Danish and Lithuanian. The metatype
// declaration lets name lists travel through QtTest's data columns.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// What the collator alone gives: case folded, punctuation kept, ties in byte order.
std::vector<std::string> CollatorOrder(std::vector<std::string> names, const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    // The byte comparison settles what case folding leaves equal: "Player" precedes "player"
    // because 'P' is 0x50 and 'p' is 0x70. Only identical strings stay tied, so the result does
    // not depend on input order.
    std::stable_sort(names.begin(), names.end(), [&collator](const std::string& a, const std::string& b) {
        const int order = collator.compare(QString::fromUtf8(a), QString::fromUtf8(b));
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

} // namespace

class NameOrderTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this first, then runs the slot of the same name without "_data" once per row.
    void SortsAsTheCollatorAndSkipsItOnlyWhereSafe_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<std::vector<std::string>>("names");
        QTest::addColumn<bool>("plain");
        const std::vector<std::string> players{"player 2", "Player",  "player", "Player 10", "Zed", "alpha",
                                               "Player 1", "9 lives", "a b",    "ab",        "A"};
        const std::vector<std::string> czech{"hrad", "chata", "cesta", "Chata", "dub"};
        const std::vector<std::string> danish{"aase", "zorro", "Aabenraa", "anna"};
        const std::vector<std::string> lithuanian{"yla", "jonas", "ilgas", "kelias"};
        // '{' is 0x7B, above 'b' at 0x62, so bytes put "a{b" after "ab", while collation puts
        // punctuation before letters.
        const std::vector<std::string> punctuation{"a-b", "a_b", "a{b", "ab", "a.b"};
        // In UTF-8, "Ё" (D0 81) precedes "Е" (D0 95), so bytes would put "Ёлка" ahead of "Елена".
        const std::vector<std::string> cyrillic{"Ёлка", "Елена", "Anna", "Жук"};
        const std::vector<std::string> accents{"Ärger", "Anna", "Zebra", "Bär"};
        QTest::newRow("English, letters digits and blanks") << QLocale(QLocale::English) << players << true;
        QTest::newRow("C locale, letters digits and blanks") << QLocale::c() << players << true;
        QTest::newRow("Russian, Latin letters") << QLocale(QLocale::Russian) << players << true;
        QTest::newRow("German, Latin letters") << QLocale(QLocale::German) << players << true;
        QTest::newRow("Polish, Latin letters") << QLocale(QLocale::Polish) << players << true;
        QTest::newRow("Czech orders ch after h") << QLocale(QLocale::Czech) << czech << false;
        QTest::newRow("Danish orders aa after z") << QLocale(QLocale::Danish) << danish << false;
        QTest::newRow("Lithuanian orders y after i") << QLocale(QLocale::Lithuanian) << lithuanian << false;
        // The same names are plain under English, so here the language alone decides.
        QTest::newRow("Czech, even plain names") << QLocale(QLocale::Czech) << players << false;
        QTest::newRow("English, punctuation") << QLocale(QLocale::English) << punctuation << false;
        QTest::newRow("Russian, Cyrillic letters") << QLocale(QLocale::Russian) << cyrillic << false;
        QTest::newRow("German, letters with marks") << QLocale(QLocale::German) << accents << false;
        QTest::newRow("English, no names") << QLocale(QLocale::English) << std::vector<std::string>{} << true;
    }

    void SortsAsTheCollatorAndSkipsItOnlyWhereSafe() {
        QFETCH(QLocale, locale);
        QFETCH(std::vector<std::string>, names);
        QFETCH(bool, plain);
        QCOMPARE(PlainOrderMatchesCollation(names, locale.language()), plain);
        // The C locale is held to English order, so its row also expects "alpha" before "Player"
        // although 'P' has the lower byte.
        const QLocale collation = locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
        const std::vector<std::string> sorted = SortedForDisplayIn(names, locale);
        QVERIFY(sorted == CollatorOrder(names, collation));
        // The same names in another order come out the same.
        std::vector<std::string> reversed(names.rbegin(), names.rend());
        // This fails if names equal but for case, such as "Player" and "player", keep their input
        // order.
        QVERIFY(SortedForDisplayIn(reversed, locale) == sorted);
    }

    // The languages the rule leaves out really differ from the plain order on such names.
    void TailoredLanguagesDifferFromThePlainOrder_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<std::vector<std::string>>("names");
        QTest::newRow("Czech") << QLocale(QLocale::Czech) << std::vector<std::string>{"chata", "hrad"};
        QTest::newRow("Danish") << QLocale(QLocale::Danish) << std::vector<std::string>{"aase", "zorro"};
        QTest::newRow("Lithuanian") << QLocale(QLocale::Lithuanian) << std::vector<std::string>{"jonas", "yla"};
    }

    void TailoredLanguagesDifferFromThePlainOrder() {
        QFETCH(QLocale, locale);
        QFETCH(std::vector<std::string>, names);
        std::vector<std::string> plain = names;
        // All names here are lowercase, so case plays no part and any difference comes from the
        // language's own rules.
        std::sort(plain.begin(), plain.end());
        // Confirms first that the collator in use has the language's rules; without them the next
        // check would prove nothing.
        QVERIFY(CollatorOrder(names, locale) != plain);
        QVERIFY(SortedForDisplayIn(names, locale) != plain);
    }
};

QTEST_GUILESS_MAIN(NameOrderTest)
#include "test_name_order.moc"
