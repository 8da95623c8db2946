#include "ui/app/Icons.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The icons live in a static library, whose resources must be registered by hand.
static void RegisterMorvaneResources() {
    Q_INIT_RESOURCE(morvane);
}

namespace morvane {

namespace {

void EnsureResources() {
    static const bool registered = [] {
        RegisterMorvaneResources();
        return true;
    }();
    (void)registered;
}

// The icon files of one size, by their index ("07-settings.png" is icon 7), listed once per run:
// the window asks for every action's icon while it is built.
const QHash<int, QString>& IconFiles(int size) {
    static const auto list = [](int pixels) {
        QHash<int, QString> files;
        const QString folder = QStringLiteral(":/icons/%1").arg(pixels);
        // Filtered here rather than by a name pattern, which would start Qt's regular expressions.
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            if (!name.endsWith(QLatin1String(".png")))
                continue;
            bool isNumber = false;
            const int index = name.section(QLatin1Char('-'), 0, 0).toInt(&isNumber);
            if (isNumber && !files.contains(index))
                files.insert(index, folder + QLatin1Char('/') + name);
        }
        return files;
    };
    static const QHash<int, QString> small = list(16);
    static const QHash<int, QString> large = list(32);
    return size == 16 ? small : large;
}

// An icon drawn from files of given sizes, each decoded only when a size it serves is first
// drawn: a start shows a few of the toolbar's icons, not every size of every icon (the engine
// Qt uses for files decodes each file as it is added).
class FileIconEngine : public QIconEngine {
public:
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (mode != QIcon::Normal || state != QIcon::Off || !size.isValid())
            return;
        m_files.push_back({size, fileName, {}});
        std::sort(m_files.begin(), m_files.end(),
                  [](const File& a, const File& b) { return a.size.width() < b.size.width(); });
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const File* file = Best(size);
        if (file == nullptr)
            return {};
        return file->size.width() > size.width() || file->size.height() > size.height()
                   ? file->size.scaled(size, Qt::KeepAspectRatio)
                   : file->size;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        File* file = Best(size);
        if (file == nullptr)
            return {};
        if (file->pixmap.isNull()) {
            // Named and not guessed, so the reader never loads the image plug-ins to ask whether
            // they know the file.
            QImageReader reader(file->name, "png");
            reader.setAutoDetectImageFormat(false);
            file->pixmap = QPixmap::fromImage(reader.read());
        }
        QPixmap pixmap = file->pixmap;
        const QSize actual = actualSize(size, mode, state);
        if (!pixmap.isNull() && pixmap.size() != actual)
            pixmap = pixmap.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && !pixmap.isNull()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        if (drawn.isNull())
            return;
        QSize shown = drawn.size() / ratio;
        QRect target(QPoint(), shown);
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const File& file : m_files)
            sizes.push_back(file.size);
        return sizes;
    }

    bool isNull() override { return m_files.empty(); }
    QIconEngine* clone() const override { return new FileIconEngine(*this); }
    QString key() const override { return QStringLiteral("MorvaneFileIconEngine"); }

private:
    struct File {
        QSize size;
        QString name;
        QPixmap pixmap; // decoded on first use
    };

    // The smallest file at least as large as asked for, else the largest.
    File* Best(const QSize& size) {
        for (File& file : m_files)
            if (file.size.width() >= size.width() && file.size.height() >= size.height())
                return &file;
        return m_files.empty() ? nullptr : &m_files.back();
    }

    std::vector<File> m_files;
};

// An icon made by `make` when it is first asked for more than that it exists.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("MorvaneDeferredIconEngine"); }

private:
    const QIcon& Icon() {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

// Fusion's group-box frame: the picture Fusion frames every group box with, read with its format
// named. Fusion reads it by file name alone, which makes Qt load every image plug-in to ask whether
// it knows the file.
const QPixmap& FusionGroupBoxFrame() {
    static const QPixmap frame = [] {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }();
    return frame;
}

class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle()
        : m_fusion(baseStyle() != nullptr &&
                   baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameGroupBox || !m_fusion || FusionGroupBoxFrame().isNull()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // As Fusion draws it: the frame starts below the title, or a little below the top when
        // there is neither a title nor a check box.
        constexpr int kFusionGroupBoxTopMargin = 3;
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        const int top = box != nullptr && !box->isCheckable() && box->title().isEmpty()
                            ? kFusionGroupBoxTopMargin
                            : qMax(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                                  kFusionGroupBoxTopMargin;
        qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), FusionGroupBoxFrame());
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The option is the caller's and does not outlive the call (the menu bar and the tool bars
        // give none): without it the arrows follow the application's layout direction.
        const QPointer<const QWidget> owner(widget);
        const QPointer<QStyle> base(baseStyle());
        return QIcon(new DeferredIconEngine(
            [base, icon, owner] { return base.isNull() ? QIcon() : base->standardIcon(icon, nullptr, owner.data()); }));
    }

private:
    bool m_fusion;
};

} // namespace

void InstallApplicationStyle() {
    QApplication::setStyle(new ApplicationStyle);
}

QIcon MorvaneIcon(int index) {
    EnsureResources();
    if (index < 0)
        return {};
    // The files go in before the engine is handed over: QIcon drops an engine that has none yet.
    auto engine = std::make_unique<FileIconEngine>();
    for (const int size : {16, 32}) {
        const QString file = IconFiles(size).value(index);
        if (!file.isEmpty())
            engine->addFile(file, QSize(size, size), QIcon::Normal, QIcon::Off);
    }
    return engine->isNull() ? QIcon() : QIcon(engine.release());
}

QIcon ApplicationIcon() {
    EnsureResources();
    auto engine = std::make_unique<FileIconEngine>();
    // Window icons; the desktop entry's icon carries the large sizes.
    for (int size : {16, 32, 48, 64})
        engine->addFile(QStringLiteral(":/icons/morvane-%1.png").arg(size), QSize(size, size), QIcon::Normal,
                        QIcon::Off);
    return QIcon(engine.release());
}

} // namespace morvane
