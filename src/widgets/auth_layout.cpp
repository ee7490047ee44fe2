#include "widgets/auth_layout.h"

#include "config/brand_config.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/band_box.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/debug_console_mount.h"
#include "theme/ui/shell/help_action.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/terminal_toggle_action.h"
#include "theme/ui/shell/theme_toggle_action.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "widgets/auth_decorative_background.h"
#include "widgets/brand_footer.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The brand's splash logo, its shape filled with the primary text colour (its own colours
// replaced, its transparency kept). A brand without the picture shows its monogram instead.
class BrandLogo final : public QWidget {
public:
    explicit BrandLogo(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("AuthBrandLogo"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Asked for only when the brand has it: a picture that is not there has the image reader
        // load every image format plugin in turn to find one that reads it, before the first frame.
        const QString logo =
            QStringLiteral(":/") + BrandConfig::asset(QStringLiteral("splash_logo.png"));
        if (QFile::exists(logo)) {
            m_image = QImage(logo);
        }
        applyMetrics();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
            applyMetrics();
        }
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // The monogram's strokes are heavy: it takes the middle of the square.
            const QRectF mark = QRectF(rect()).adjusted(width() * 0.15, height() * 0.15,
                                                        -width() * 0.15, -height() * 0.15);
            AssetIconView::paintTinted(painter, mark,
                                       BrandConfig::asset(QStringLiteral("monogram.svg")),
                                       AppTheme::txtPrimary(this));
            return;
        }
        const qreal ratio = devicePixelRatioF();
        QImage tinted(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        tinted.setDevicePixelRatio(ratio);
        tinted.fill(Qt::transparent);
        {
            QPainter layer(&tinted);
            layer.setRenderHint(QPainter::SmoothPixmapTransform);
            layer.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), m_image);
            layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
            layer.fillRect(QRectF(QPointF(0, 0), QSizeF(size())), AppTheme::txtPrimary(this));
        }
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), tinted);
    }

private:
    void applyMetrics()
    {
        const int side = ZoomScope::pxi(this, AuthLayout::kLogoSize);
        setFixedSize(side, side);
    }

    QImage m_image;
};

// A gap whose height the frame sets (8 % of the window height).
class TopSpace final : public QWidget {
public:
    explicit TopSpace(QWidget* parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
};

} // namespace

AuthLayout::AuthLayout(Params params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthLayout"));
    setAutoFillBackground(false);

    m_background = new AuthDecorativeBackground(this);

    m_column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(m_column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    PageTopBar::Params bar;
    bar.showBack = params.showBack;
    bar.fallbackRoute = QStringLiteral("/login");
    bar.actions.append(new ThemeToggleAction(params.theme));
    bar.actions.append(new TerminalToggleAction);
    if (params.onHelp) {
        bar.actions.append(new HelpAction(params.onHelp));
    }
    m_topBar = new PageTopBar(std::move(bar), m_column);
    columnLayout->addWidget(m_topBar);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("AuthColumn"));
    auto* column = new QVBoxLayout(content);
    m_columnLayout = column;
    column->setSpacing(0);
    m_topSpace = new TopSpace(content);
    column->addWidget(m_topSpace);
    m_logo = new BrandLogo(content);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addWidget(new ScaledGap(kLogoGap));

    auto* cardBody = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardBody);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    m_title = new StyledTextLabel(params.title, TextStyles::avatarLetter.withSpacing(0.1),
                                  LabelStyles::primary);
    m_title->setObjectName(QStringLiteral("AuthTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    cardColumn->addWidget(m_title);
    cardColumn->addWidget(new ScaledGap(8));
    m_subtitle =
        new StyledTextLabel(params.subtitle, TextStyles::bodyMediumTight, LabelStyles::muted);
    m_subtitle->setObjectName(QStringLiteral("AuthSubtitle"));
    m_subtitle->setAlignment(Qt::AlignHCenter);
    cardColumn->addWidget(m_subtitle);
    cardColumn->addWidget(new ScaledGap(24));
    m_child = params.child;
    if (params.child) {
        cardColumn->addWidget(params.child);
    }
    m_card = new CleanContainer(cardBody);
    m_card->setObjectName(QStringLiteral("AuthCard"));
    m_card->setFixedLogicalWidth(CleanContainer::kFill);
    m_card->setPadding(QMarginsF(kCardPadding, kCardPadding, kCardPadding, kCardPadding));
    // The one card of the page, painted whole at the first frame and seldom after that.
    m_card->setFramePictureKept(false);
    column->addWidget(m_card);

    m_footer = params.footer;
    if (params.footer) {
        column->addWidget(new ScaledGap(kFooterGap));
        column->addWidget(params.footer);
    }
    column->addWidget(new ScaledGap(kVersionGap));
    m_brandFooter = new BrandFooter(content);
    column->addWidget(m_brandFooter);
    column->addWidget(new ScaledGap(kBottomGap));
    column->addStretch(1);

    auto* band = new BandBox(content, [](const QWidget* context, int available) {
        return std::min(available, ZoomScope::pxi(context, kMaxColumnWidth));
    });
    m_scroll = new QScrollArea(m_column);
    m_scroll->setObjectName(QStringLiteral("AuthScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThemedScrollBar::install(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(band);
    // setWidget() turns the fill on; the backdrop must show through.
    band->setAutoFillBackground(false);
    columnLayout->addWidget(m_scroll, 1);

    m_consoleMount = new DebugConsoleMount(this);

    // Presses on the scroll area's own surfaces land on its viewport, which swallows them.
    m_scroll->viewport()->installEventFilter(this);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void AuthLayout::setTitle(const QString& title)
{
    m_title->setText(title);
}

void AuthLayout::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

void AuthLayout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

void AuthLayout::resizeEvent(QResizeEvent*)
{
    m_background->setGeometry(rect());
    m_column->setGeometry(rect());
    m_background->lower();
    m_consoleMount->raise();
    applyTopSpace();
}

void AuthLayout::applyTopSpace()
{
    const QWidget* win = window();
    const int windowHeight = win ? win->height() : height();
    m_topSpace->setFixedHeight(int(std::lround(windowHeight * kTopSpaceFraction)));
    const int padding = ZoomScope::pxi(this, kColumnPadding);
    m_columnLayout->setContentsMargins(padding, 0, padding, 0);
}

void AuthLayout::mousePressEvent(QMouseEvent* event)
{
    dismissKeyboard();
    QWidget::mousePressEvent(event);
}

bool AuthLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::MouseButtonPress) {
        dismissKeyboard();
    }
    return QWidget::eventFilter(watched, event);
}

void AuthLayout::dismissKeyboard()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
}
