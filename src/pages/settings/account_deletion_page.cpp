#include "pages/settings/account_deletion_page.h"

#include "pages/auth/auth_form_parts.h"
#include "pages/settings/settings_column.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A rounded box tinted with the danger colour, with a danger outline when `outlined`.
class DeletionNoticeBox final : public QWidget {
public:
    explicit DeletionNoticeBox(bool outlined)
        : m_outlined(outlined)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor danger = AppTheme::tokens(this).statusDanger;
        p.setBrush(AppTheme::withOpacity(danger, 0.08));
        if (m_outlined) {
            p.setPen(QPen(AppTheme::withOpacity(danger, 0.45), ZoomScope::px(this, 1)));
        } else {
            p.setPen(Qt::NoPen);
        }
        const double r = ZoomScope::px(this, 10);
        const double inset = m_outlined ? ZoomScope::px(this, 0.5) : 0;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r, r);
    }

private:
    bool m_outlined = false;
};

// A card on the card surface with a hairline.
class DeletionCard final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const KeldTokens& tokens = AppTheme::tokens(this);
        p.setBrush(tokens.bgCard);
        p.setPen(QPen(tokens.cardHairline, ZoomScope::px(this, 1)));
        const double r = ZoomScope::px(this, 12);
        const double inset = ZoomScope::px(this, 0.5);
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r, r);
    }
};

StyledTextLabel* deletionText(const QString& text, const TextStyle& style, const LabelStyle& color)
{
    auto* label = new StyledTextLabel(text, style, color);
    label->setWordWrap(true);
    return label;
}

// The icon beside a column of rows, inside `box`.
QVBoxLayout* deletionBoxRows(QWidget* box, const AppIcon& icon, double padding)
{
    auto* row = new QHBoxLayout(box);
    const int pad = ZoomScope::pxi(box, padding);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(ZoomScope::pxi(box, 12));
    row->addWidget(new LineIconView(
                       icon, 20, [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; }),
                   0, Qt::AlignTop);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(ZoomScope::pxi(box, 6));
    row->addLayout(rows, 1);
    return rows;
}

// The red-tinted box of a failed step, hidden while there is no error.
QWidget* deletionErrorBox(StyledTextLabel*& label)
{
    auto* box = new DeletionNoticeBox(false);
    QVBoxLayout* rows = deletionBoxRows(box, AppIcons::circleExclamationPoint, 12);
    label = deletionText({}, AppTheme::labelMedium, LabelStyles::danger);
    rows->addWidget(label);
    box->hide();
    return box;
}

PrimaryButton* deletionButton(const QString& text)
{
    auto* button = new PrimaryButton(ButtonStyles::dangerOutline, text, {});
    button->setAccessibleName(text);
    return button;
}

} // namespace

AccountDeletionPage::AccountDeletionPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
{
    Q_ASSERT(m_controller);
    auto* column = new SettingsColumn(QMarginsF(20, 24, 20, 32), 0);
    auto* steps = new QWidget;
    auto* stepsLayout = new QVBoxLayout(steps);
    stepsLayout->setContentsMargins(0, 0, 0, 0);
    column->addRow(steps);
    column->rows()->addStretch(1);

    // The warning step.
    m_warningStep = new QWidget;
    auto* warning = new QVBoxLayout(m_warningStep);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->setSpacing(ZoomScope::pxi(this, 16));
    auto* notice = new DeletionNoticeBox(true);
    QVBoxLayout* noticeRows = deletionBoxRows(notice, AppIcons::triangleExclamationPoint, 16);
    noticeRows->addWidget(
        deletionText(u"Permanent Account Deletion"_s, AppTheme::labelLarge, LabelStyles::danger));
    noticeRows->addWidget(deletionText(
        u"This action will permanently delete your account and all associated data. This "
        "cannot be undone and there is no way to recover your account."_s,
        AppTheme::bodyMedium, LabelStyles::primary));
    warning->addWidget(notice);
    warning->addWidget(
        deletionText(u"What will be deleted:"_s, AppTheme::labelLarge, LabelStyles::primary));
    for (const QString& line :
         {u"Your profile and personal information"_s, u"All conversations and messages"_s,
          u"All notes, documents, and tasks"_s, u"Your subscription and billing data"_s}) {
        warning->addWidget(deletionText(u"•  "_s + line, AppTheme::bodyMedium, LabelStyles::muted));
    }
    m_warningError = deletionErrorBox(m_warningErrorLabel);
    warning->addWidget(m_warningError);
    m_delete = deletionButton(u"Delete My Account"_s);
    warning->addSpacing(ZoomScope::pxi(this, 8));
    warning->addWidget(m_delete, 0, Qt::AlignHCenter);
    stepsLayout->addWidget(m_warningStep);

    // The code step.
    m_codeStep = new QWidget;
    auto* code = new QVBoxLayout(m_codeStep);
    code->setContentsMargins(0, 0, 0, 0);
    code->setSpacing(ZoomScope::pxi(this, 16));
    auto* card = new DeletionCard;
    auto* cardRows = new QVBoxLayout(card);
    const int cardPad = ZoomScope::pxi(this, 16);
    cardRows->setContentsMargins(cardPad, cardPad, cardPad, cardPad);
    cardRows->setSpacing(ZoomScope::pxi(this, 6));
    cardRows->addWidget(
        deletionText(u"Verification code sent"_s, AppTheme::labelLarge, LabelStyles::primary));
    m_codeSent =
        deletionText(m_controller->codeSentText(), AppTheme::bodyMedium, LabelStyles::muted);
    cardRows->addWidget(m_codeSent);
    code->addWidget(card);
    m_code = new ElegantTextField;
    m_code->setLabelText(u"Verification Code"_s);
    m_code->setHintText(u"000000"_s);
    // At most six characters besides surrounding blanks: a pasted " 123456 " keeps every digit.
    m_code->setInputFormatters({[](const QString& before, const QString& after) {
        return after.trimmed().size() <= 6 ? after : before;
    }});
    m_code->setKeyboardType(ElegantTextField::KeyboardType::number);
    m_code->setTextInputAction(ElegantTextField::InputAction::done);
    m_code->setAccessibleName(u"Verification Code"_s);
    AuthFormParts::setLeadingIcon(m_code, AppIcons::hash);
    if (auto* line = qobject_cast<QLineEdit*>(m_code->editor())) {
        line->setAlignment(Qt::AlignCenter);
        QFont font = line->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.4);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 8);
        line->setFont(font);
    }
    connect(m_code, &ElegantTextField::submitted, this, [this] { confirm(); });
    code->addWidget(m_code);
    auto* irreversible = new DeletionNoticeBox(false);
    deletionBoxRows(irreversible, AppIcons::triangleExclamationPoint, 12)
        ->addWidget(deletionText(u"This action is irreversible."_s, AppTheme::labelMedium,
                                 LabelStyles::danger));
    code->addWidget(irreversible);
    m_codeError = deletionErrorBox(m_codeErrorLabel);
    code->addWidget(m_codeError);
    m_confirm = deletionButton(u"Confirm Deletion"_s);
    code->addSpacing(ZoomScope::pxi(this, 8));
    code->addWidget(m_confirm, 0, Qt::AlignHCenter);
    m_back = new TextActionButton(u"Go Back"_s, AppTheme::labelMedium,
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_back->setAccessibleName(u"Go Back"_s);
    code->addWidget(m_back, 0, Qt::AlignHCenter);
    stepsLayout->addWidget(m_codeStep);

    m_scaffold = SettingsColumn::frame(this, u"Delete Account"_s, column);
    connect(m_controller.get(), &AccountDeletionController::changed, this,
            &AccountDeletionPage::refresh);
    refresh();
}

AccountDeletionPage::~AccountDeletionPage() = default;

QString AccountDeletionPage::errorText() const
{
    return m_controller->errorText();
}

void AccountDeletionPage::confirm()
{
    AsyncErrors::detach(m_controller->confirm(m_code->text()));
}

void AccountDeletionPage::refresh()
{
    const AccountDeletionController& controller = *m_controller;
    const bool busy = controller.isBusy();
    const bool codeStep = controller.step() == AccountDeletionController::Step::code;
    m_warningStep->setVisible(!codeStep);
    m_codeStep->setVisible(codeStep);
    const QString& error = controller.errorText();
    m_warningErrorLabel->setText(error);
    m_warningError->setVisible(!codeStep && !error.isEmpty());
    m_codeErrorLabel->setText(error);
    m_codeError->setVisible(codeStep && !error.isEmpty());
    if (busy) {
        m_delete->setOnPressed({});
        m_confirm->setOnPressed({});
        m_back->setOnPressed({});
    } else {
        m_delete->setOnPressed([this] { AsyncErrors::detach(m_controller->requestCode()); });
        m_confirm->setOnPressed([this] { confirm(); });
        m_back->setOnPressed([this] {
            m_code->setText({});
            m_controller->goBack();
        });
    }
    m_code->setEnabled(!busy);
}
