#pragma once
// A band under the header that tells the user what happened to their library: a saved value
// that could not be read and where its copy is, a store that cannot be written, a write that
// failed. It stays until the user dismisses it. Interface thread only.

#include <QFrame>

#include <string>
#include <vector>

class QLabel;

class NoticeBanner : public QFrame {
public:
    explicit NoticeBanner(QWidget* parent);

    // Shows the notices, one paragraph each; nothing hides the band.
    void showNotices(const std::vector<std::string>& notices);

private:
    QLabel* text_;
};
