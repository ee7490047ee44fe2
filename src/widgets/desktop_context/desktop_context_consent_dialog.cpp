#include "widgets/desktop_context/desktop_context_consent_dialog.h"

#include "state/desktop_context_consent.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

// One screen: a title and either a body text or bullet rows with an optional closing line.
struct ConsentScreen {
    QString title;
    QString body;
    QStringList bullets;
    QString closing;
};

QList<ConsentScreen> screens()
{
    return {
        {QStringLiteral("Want me to see what you're working on?"),
         QStringLiteral("If you turn this on, I'll read the text on whatever app or page you have "
                        "open, so you can just ask \"what am I looking at?\" or \"summarise "
                        "this\" without pasting anything. I read text only — I never take "
                        "pictures of your screen, and I never click or type in your apps."),
         {},
         {}},
        {QStringLiteral("What I'll never look at"),
         {},
         {QStringLiteral("Password managers (1Password, Bitwarden, KeePass, LastPass, Dashlane, "
                         "NordPass, Enpass, Keeper)"),
          QStringLiteral("Windows and Mac sign-in and credential screens"),
          QStringLiteral("Known sign-in pages (Google, Microsoft, Okta, Auth0, AWS, and similar)"),
          QStringLiteral("Private / incognito browser windows, wherever I can tell")},
         QStringLiteral("Card numbers, passwords and ID numbers are blanked out on your computer "
                        "before anything is sent.")},
        {QStringLiteral("You're in control"),
         {},
         {QStringLiteral("Pause or stop any time from the dot in the sidebar."),
          QStringLiteral("Add any app or website to your off-limits list."),
          QStringLiteral("Choose how long I keep it — 1, 7, or 30 days (7 by default)."),
          QStringLiteral("Delete everything I've captured, any time.")},
         {}},
    };
}

// The three page dots: the current one wider and in the accent colour.
class PageDots final : public QWidget {
public:
    explicit PageDots(int count)
        : m_count(count)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(ZoomScope::pxi(this, 6));
    }
    void setCurrent(int index)
    {
        m_current = index;
        setAccessibleName(QStringLiteral("Step %1 of %2").arg(index + 1).arg(m_count));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double h = ZoomScope::px(this, 6);
        const double gap = ZoomScope::px(this, 6);
        const double wide = ZoomScope::px(this, 18);
        const double total = wide + (m_count - 1) * (h + gap);
        double x = (width() - total) / 2;
        for (int i = 0; i < m_count; ++i) {
            const bool current = i == m_current;
            p.setBrush(current ? AppTheme::tokens(this).accent
                               : AppTheme::withOpacity(AppTheme::txtTertiary(this), 0.3));
            const double w = current ? wide : h;
            p.drawRoundedRect(QRectF(x, 0, w, h), h / 2, h / 2);
            x += w + gap;
        }
    }

private:
    int m_count;
    int m_current = 0;
};

QWidget* screenWidget(const ConsentScreen& screen)
{
    QList<QWidget*> children{ElegantDialogSurface::makeTitle(screen.title)};
    QList<double> gaps;
    if (!screen.body.isEmpty()) {
        gaps.append(12);
        children.append(ElegantDialogSurface::makeBody(screen.body));
    }
    for (const QString& bullet : screen.bullets) {
        gaps.append(children.size() == 1 ? 14 : 10);
        children.append(new ElegantBulletRow(bullet));
    }
    if (!screen.closing.isEmpty()) {
        gaps.append(14);
        children.append(ElegantDialogSurface::makeBody(screen.closing));
    }
    QWidget* column = ElegantDialogSurface::makeColumn(children, gaps);
    // Top-aligned: the pager is taller than most screens, and the room left stays below.
    if (auto* layout = qobject_cast<QVBoxLayout*>(column->layout())) {
        layout->addStretch(1);
    }
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(column);
    // setWidget turns the fill on; the card shows through instead.
    column->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    return scroll;
}

// The screens side by side, the current one shown. The user cannot swipe it: setCurrent() moves
// it, sliding over kSlideMs on an ease-out cubic curve.
class ConsentPager final : public QWidget {
public:
    static constexpr int kSlideMs = 220;

    ConsentPager()
        : m_slide(new QVariantAnimation(this))
    {
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_position = value.toDouble();
            place();
        });
    }

    void addScreen(QWidget* screen)
    {
        screen->setParent(this);
        m_screens.append(screen);
        place();
    }
    [[nodiscard]] int count() const { return int(m_screens.size()); }
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int index)
    {
        if (index == m_current || index < 0 || index >= count()) {
            return;
        }
        m_current = index;
        Motion::run(m_slide, m_position, double(index), kSlideMs, QEasingCurve::OutCubic);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    void place()
    {
        // Only the screens in view are shown, so that focus and the accessibility tree hold the
        // current one alone once the slide has settled.
        for (int i = 0; i < count(); ++i) {
            QWidget* screen = m_screens.at(i);
            screen->setGeometry(qRound((i - m_position) * width()), 0, width(), height());
            screen->setVisible(std::abs(i - m_position) < 1.0);
        }
    }

    QList<QWidget*> m_screens;
    QVariantAnimation* m_slide;
    double m_position = 0;
    int m_current = 0;
};

// The pager with its dots and buttons; the buttons move it or end the dialog.
class ConsentBody final : public QWidget {
public:
    ConsentBody()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_pager = new ConsentPager;
        m_pager->setFixedHeight(ZoomScope::pxi(this, DesktopContextConsentDialog::kPagerHeight));
        for (const ConsentScreen& screen : screens()) {
            m_pager->addScreen(screenWidget(screen));
        }
        column->addWidget(m_pager);
        column->addSpacing(ZoomScope::pxi(this, 16));
        m_dots = new PageDots(m_pager->count());
        column->addWidget(m_dots);
        column->addSpacing(ZoomScope::pxi(this, 20));

        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        m_left = new QWidget;
        m_leftLayout = new QHBoxLayout(m_left);
        m_leftLayout->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_left);
        row->addStretch(1);
        m_primary = ElegantDialogSurface::makePrimaryButton(QString(), [this] { advance(); });
        m_primary->setObjectName(QStringLiteral("dialogConfirm"));
        row->addWidget(m_primary);
        column->addLayout(row);
        showScreen(0);
    }

    [[nodiscard]] PrimaryButton* primary() const { return m_primary; }

    // Where the primary button goes: the next screen, or the end with an acceptance.
    void advance()
    {
        if (m_current + 1 < m_pager->count()) {
            showScreen(m_current + 1);
        } else {
            ElegantDialogSurface::popWith(this, true);
        }
    }

private:
    void showScreen(int index)
    {
        m_current = index;
        m_pager->setCurrent(index);
        m_dots->setCurrent(index);
        const bool first = index == 0;
        const bool last = index + 1 == m_pager->count();
        delete m_leftButton;
        m_leftButton = ElegantDialogSurface::makeSecondaryButton(
            first ? QStringLiteral("Not now") : QStringLiteral("Back"), [this, first] {
                if (first) {
                    ElegantDialogSurface::popWith(this, false);
                } else {
                    showScreen(m_current - 1);
                }
            });
        m_leftButton->setObjectName(QStringLiteral("dialogCancel"));
        m_leftLayout->addWidget(m_leftButton);
        m_primary->setText(last ? QStringLiteral("Turn it on") : QStringLiteral("Next"));
        m_primary->setAccessibleName(m_primary->text());
        m_primary->setFocus(Qt::OtherFocusReason);
    }

    ConsentPager* m_pager = nullptr;
    PageDots* m_dots = nullptr;
    QWidget* m_left = nullptr;
    QHBoxLayout* m_leftLayout = nullptr;
    QPointer<QWidget> m_leftButton;
    PrimaryButton* m_primary = nullptr;
    int m_current = 0;
};

} // namespace

QCoro::Task<bool> DesktopContextConsentDialog::show(QWidget* context)
{
    auto* body = new ConsentBody;
    auto* surface = new ElegantDialogSurface(body, kMaxWidth);
    const QPointer<ConsentBody> guard(body);
    surface->setMainAction(
        [guard] {
            if (guard) {
                guard->advance();
            }
        },
        body->primary());
    const std::optional<QVariant> value = co_await ElegantDialogSurface::run(context, surface, {});
    const bool accepted = elegantRouteValue<bool>(value).value_or(false);
    if (accepted && !DesktopContextConsent().record()) {
        throw std::runtime_error("The screen-awareness consent could not be stored");
    }
    co_return accepted;
}

QCoro::Task<bool> DesktopContextConsentDialog::hasConsented()
{
    const bool consented = DesktopContextConsent().given();
    co_return consented;
}
