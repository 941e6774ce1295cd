#pragma once

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace vesparo {

class DirectoryBloc;

namespace build_report {

class SourceFilesBrowser;

// The wizard's source file step: the case's folders to pick files from, then "Select N file(s)". Picked
// files with the status "protected" stop the step with a notice naming them.
class SelectFilesPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectFilesPage)
public:
    SelectFilesPage(std::shared_ptr<DirectoryBloc> directory, std::function<void()> forward,
                    std::function<void()> back, std::function<void(std::exception_ptr)> onError,
                    QWidget *parent = nullptr);
    ~SelectFilesPage() override;

    SourceFilesBrowser *browser() const { return m_browser; }
    QPushButton *leftButton() const { return m_left; }
    QPushButton *selectButton() const { return m_select; }

private:
    void render();
    void pressSelect();

    std::shared_ptr<DirectoryBloc> m_directory;
    std::function<void()> m_forward;
    std::function<void()> m_back;
    std::function<void(std::exception_ptr)> m_onError;
    SourceFilesBrowser *m_browser;
    QPushButton *m_left;
    QPushButton *m_select;
    std::exception_ptr m_shownError;
};

} // namespace build_report
} // namespace vesparo
