#pragma once

#include "presentation/create_report/create_report_context.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QGraphicsDropShadowEffect;
class QLabel;
class QListView;
class QPushButton;
class QVariantAnimation;

namespace vesparo {

class BusyButton;
class CreateReportPageFrame;
class FirstReportUploadModel;
class IconView;
class MyCircleLoading;

// The area files are dropped on or chosen for: highlighted while files are dragged over it. It takes
// local files only, as a copy, hands them on and tells when "Choose Files" is pressed.
class FirstReportDropArea final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstReportDropArea)
public:
    explicit FirstReportDropArea(QWidget *parent = nullptr);
    ~FirstReportDropArea() override;

    static constexpr int kHeight = 300;

    bool isHighlighted() const { return m_dragging; }
    QPushButton *chooseButton() const { return m_choose; }
    QLabel *dropLine() const { return m_line; }
    IconView *cloudIcon() const { return m_cloud; }

Q_SIGNALS:
    void filesDropped(const QStringList &paths);
    void chooseClicked();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDragging(bool dragging);
    void paintStrength(qreal strength);

    IconView *m_cloud;
    QLabel *m_line;
    QLabel *m_or;
    QPushButton *m_choose;
    QGraphicsDropShadowEffect *m_shadow;
    QVariantAnimation *m_animation;
    bool m_dragging = false;
    // The files read while dragging: a source that has quit by the drop no longer answers for them.
    QStringList m_draggedPaths;
};

// The last page of the first report: files are dropped or chosen, each accepted file is uploaded into
// the case's folder at once with its own row, and Build Report submits the report; a success dialog then
// leads home.
class UploadFilesPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadFilesPage)
public:
    explicit UploadFilesPage(CreateReportContext context, QWidget *parent = nullptr);
    ~UploadFilesPage() override;

    FirstReportDropArea *dropArea() const { return m_dropArea; }
    QListView *fileList() const { return m_list; }
    FirstReportUploadModel *model() const { return m_model; }
    QLabel *listHeader() const { return m_header; }
    QWidget *uploadingNotice() const { return m_notice; }
    QWidget *buildingView() const { return m_building; }
    QPushButton *backButton() const { return m_back; }
    BusyButton *buildButton() const { return m_build; }
    CreateReportPageFrame *frame() const { return m_frame; }

    // What a drop or a pick does with its files (public for the views that test it).
    void handleDroppedFiles(const QStringList &paths);
    void handlePickedPaths(const QStringList &paths);

private:
    void onState();
    void applyLayout(bool narrow);
    void chooseFiles();
    void showReportCreated();

    CreateReportContext m_context;
    CreateReportPageFrame *m_frame;
    QWidget *m_body;
    FirstReportDropArea *m_dropArea;
    QWidget *m_notice;
    QWidget *m_listBox;
    QLabel *m_header;
    QListView *m_list;
    FirstReportUploadModel *m_model;
    QWidget *m_building;
    QWidget *m_footerRow;
    QPushButton *m_back;
    BusyButton *m_build;
    bool m_reportCreatedShown = false;
};

} // namespace vesparo
