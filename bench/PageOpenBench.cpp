// How much each option page costs when it is first opened: its controls built, the language's
// texts and the profile's values put in, laid out and painted. Every page is opened the way the
// window opens the one it starts on, in a tab widget of its own made the same way, and so is an
// empty page; a page's cost is its time less the empty page's of the same round. The figures are
// medians (least-most) over the rounds, and each page's ratio to the first page's cost, round by
// round. A round whose page did not paint, or painted without its controls, ends the benchmark
// without figures.

#include "BenchSpread.h"
#include "core/catalogue/AllParams.h"
#include "core/catalogue/Catalogue.h"
#include "core/catalogue/CatalogueState.h"
#include "core/i18n/Languages.h"
#include "core/profile/ConfigDocument.h"
#include "ui/app/Icons.h"
#include "ui/app/QtText.h"
#include "ui/catalogue/OptionPages.h"
#include "ui/i18n/MainWindowTexts.h"
#include "ui/widgets/DeferredPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace morvane {
namespace {

class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Opens page `index` (the catalogue's pages, or the empty page after them) as the window opens its
// first page, and returns the milliseconds until it has been painted.
double OpenPage(int index, CatalogueState& state, const LanguageTexts& texts) {
    QElapsedTimer timer;
    timer.start();
    QTabWidget tabs;
    tabs.setUsesScrollButtons(false);
    for (const CataloguePage& page : CataloguePages()) {
        auto* sheet = new DeferredPage(&tabs);
        sheet->setObjectName(ToQString(page.name));
        tabs.addTab(sheet, ToQString(page.caption));
    }
    tabs.addTab(new QWidget(&tabs), QStringLiteral("-"));
    OptionPages pages(
        tabs, state, [](const std::function<void()>& handler) { handler(); },
        [&texts](QWidget& sheet) { ApplyPageTexts(sheet, texts); });
    tabs.setCurrentIndex(index);
    pages.BuildShownPage();
    QWidget* sheet = tabs.currentWidget();
    PaintCount count;
    sheet->installEventFilter(&count);
    tabs.resize(tabs.sizeHint().expandedTo(QSize(627, 420)));
    tabs.show();
    for (int pass = 0; count.paints == 0 && pass < 2000; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const bool isPage = index < static_cast<int>(CataloguePages().size());
    if (count.paints == 0 || (isPage && sheet->findChildren<QWidget*>().size() < 2)) {
        std::fprintf(stderr, "page %d was not painted with its controls (%d paints, %d widgets); no figures\n", index,
                     count.paints, static_cast<int>(sheet->findChildren<QWidget*>().size()));
        std::exit(1);
    }
    return milliseconds;
}

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    using namespace morvane;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    InstallApplicationStyle();
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
    const LanguageTexts texts(MORVANE_SOURCE_DIR "/language/english.ini");
    ConfigDocument user;
    ConfigDocument autoexec;
    user.LoadFromFile(MORVANE_SOURCE_DIR "/tests/data/corpus/user.cfg");
    autoexec.LoadFromFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg");
    CatalogueState state;
    GetAllParams(state, user, autoexec);

    const int pageCount = static_cast<int>(CataloguePages().size());
    std::vector<std::vector<double>> costs(static_cast<std::size_t>(pageCount));
    std::vector<std::vector<double>> ratios(static_cast<std::size_t>(pageCount));
    // The first round warms Qt's caches for all and is not counted.
    for (int round = 0; round <= rounds; ++round) {
        const double empty = OpenPage(pageCount, state, texts);
        std::vector<double> cost;
        for (int page = 0; page < pageCount; ++page)
            cost.push_back(std::max(0.0, OpenPage(page, state, texts) - empty));
        if (round == 0)
            continue;
        for (int page = 0; page < pageCount; ++page) {
            costs[static_cast<std::size_t>(page)].push_back(cost[static_cast<std::size_t>(page)]);
            ratios[static_cast<std::size_t>(page)].push_back(cost[static_cast<std::size_t>(page)] / cost[0]);
        }
    }
    std::printf("%d rounds, each page opened once per round as the window opens its first page, less an "
                "empty page's time\n",
                rounds);
    std::printf("page               cost ms, median (least-most)      / first page, median (least-most)\n");
    for (int page = 0; page < pageCount; ++page) {
        const bench::Spread cost = bench::SpreadOf(costs[static_cast<std::size_t>(page)]);
        const bench::Spread ratio = bench::SpreadOf(ratios[static_cast<std::size_t>(page)]);
        std::printf("  %-14s %6.2f (%5.2f-%5.2f)          %5.2fx (%4.2f-%4.2f)\n",
                    std::string(CataloguePages()[static_cast<std::size_t>(page)].name).c_str(), cost.median, cost.least,
                    cost.most, ratio.median, ratio.least, ratio.most);
    }
    return 0;
}
