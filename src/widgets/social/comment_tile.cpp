#include "widgets/social/comment_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/text_action_button.h"
#include "widgets/social/social_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr AppIcon kCommentLikeIcon{0xE36E, "heart-pulse"};
constexpr QRgb kCommentRed = 0xFFD9534F;

TextActionButton* commentAction(const QString& label, QColor colour, std::function<void()> press,
                                const char* name)
{
    auto* button = new TextActionButton(label, TextStyles::labelSmallStrong,
                                        SocialParts::fixed(std::move(colour)), std::move(press));
    button->setPadding(QMarginsF(6, 2, 6, 2));
    button->setAccessibleName(label);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

CommentTile::CommentTile(Params params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"CommentTile"_s);
    const SocialRules::CommentView& comment = params.comment;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(params.nested ? 32 : 0, 6, 0, 6);
    row->setSpacing(10);
    row->addWidget(
        new SocialLetterAvatar(SocialRules::initialOf(comment.author), 32,
                               QColor::fromRgba(KeldPalette::alpha(AppTheme::accent, 0x26)),
                               QColor(AppTheme::accent)),
        0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    row->addLayout(column, 1);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    if (comment.author) {
        header->addWidget(
            SocialParts::text(*comment.author, TextStyles::rowTitle, AppTheme::txtPrimary, true));
    }
    header->addStretch(1);
    if (comment.time) {
        header->addWidget(SocialParts::text(SocialRules::formatTime(*comment.time, params.now),
                                            TextStyles::caption, AppTheme::txtTertiary, true));
    }
    column->addLayout(header);

    auto* text = SocialParts::text(comment.text, TextStyles::cardText,
                                   comment.hidden ? AppTheme::txtTertiary : AppTheme::txtPrimary);
    if (comment.hidden) {
        QFont font = text->font();
        font.setItalic(true);
        text->setFont(font);
    }
    text->setObjectName(u"commentText"_s);
    column->addWidget(text);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    actions->setContentsMargins(0, 0, 0, 0);
    if (comment.likeCount > 0) {
        actions->addWidget(new LineIconView(kCommentLikeIcon, 14, AppTheme::txtSecondary));
        actions->addWidget(SocialParts::text(QString::number(comment.likeCount),
                                             TextStyles::caption, AppTheme::txtSecondary, true));
    }
    if (params.onToggleReply) {
        actions->addWidget(commentAction(params.draft.open ? u"Cancel"_s : u"Reply"_s,
                                         QColor(AppTheme::accent), params.onToggleReply,
                                         "commentReply"));
    }
    if (params.onHide) {
        actions->addWidget(commentAction(comment.hidden ? u"Unhide"_s : u"Hide"_s,
                                         AppTheme::txtTertiary(this), params.onHide,
                                         "commentHide"));
    }
    if (params.onDelete) {
        actions->addWidget(
            commentAction(u"Delete"_s, QColor(kCommentRed), params.onDelete, "commentDelete"));
    }
    actions->addStretch(1);
    column->addLayout(actions);

    if (params.onToggleReply && params.draft.open) {
        auto* reply = new QHBoxLayout;
        reply->setSpacing(6);
        m_field = new ElegantTextField;
        m_field->setObjectName(u"replyField"_s);
        m_field->setHintText(u"Write a reply..."_s);
        m_field->setAccessibleName(u"Write a reply..."_s);
        m_field->setTextInputAction(ElegantTextField::InputAction::send);
        m_field->setText(params.draft.text);
        m_field->setEnabled(!params.draft.sending);
        auto edited = params.onDraftEdited;
        connect(m_field, &ElegantTextField::textEdited, this, [edited](const QString& value) {
            if (edited) {
                edited(value);
            }
        });
        auto send = params.onSend;
        connect(m_field, &ElegantTextField::submitted, this, [send] {
            if (send) {
                send();
            }
        });
        reply->addWidget(m_field, 1);
        if (params.draft.sending) {
            auto* spinner = new IndeterminateSpinner(18, 2);
            spinner->setColor(QColor(AppTheme::accent));
            reply->addWidget(spinner);
        } else {
            auto* button = new TextActionButton(
                new LineIconView(AppIcons::send, 18, SocialParts::fixed(QColor(AppTheme::accent))),
                send);
            button->setObjectName(u"replySend"_s);
            button->setAccessibleName(u"Send reply"_s);
            button->setMinimumSize(36, 36);
            reply->addWidget(button);
        }
        column->addLayout(reply);
    }
}
