/*
 * Makes a band of library notices in a wrapping, selectable label with a Dismiss button.
 * showNotices replaces the whole text and shows the band only when at least one notice is given.
 */
#include "app/shell/notice_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

NoticeBanner::NoticeBanner(QWidget* parent) : QFrame(parent)
{
    setObjectName("notice");
    setStyleSheet("#notice { background: rgba(242,193,78,0.12); border-bottom: 1px solid rgba(242,193,78,0.35); }"
                  "#notice QLabel { color: #F2C14E; }");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 10, 24, 10);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse); // paths can be copied
    text_->setAccessibleName("Library notice");
    row->addWidget(text_, 1);
    auto* dismiss = new QPushButton("Dismiss", this);
    dismiss->setCursor(Qt::PointingHandCursor);
    // Dismiss only hides the band; the next showNotices call that carries notices shows it again.
    connect(dismiss, &QPushButton::clicked, this, &QWidget::hide);
    row->addWidget(dismiss, 0, Qt::AlignTop);
    hide();
}

void NoticeBanner::showNotices(const std::vector<std::string>& notices)
{
    QStringList paragraphs;
    for (const std::string& notice : notices)
        paragraphs << QString::fromStdString(notice);
    // A blank line between notices makes each one its own paragraph.
    text_->setText(paragraphs.join("\n\n"));
    setVisible(!notices.empty());
}
