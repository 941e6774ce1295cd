#pragma once

#include "domain/enums/case_source.h"
#include "domain/enums/sorting_type.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QRadioButton;

namespace vesparo {

class CaseListBloc;

// The narrow form's sheet: "Sort by date" and "Sort by name", each a radio and a text, and a chip per
// source; it follows the case list's state while open. A radio that is not selected makes its key the
// sort key; a text always sends its key, so the text of the active key flips its direction.
class CaseSortSheet final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseSortSheet)
public:
    explicit CaseSortSheet(std::shared_ptr<CaseListBloc> caseList, QWidget *parent = nullptr);
    ~CaseSortSheet() override;

    QRadioButton *radio(CaseListSortingType key) const;
    QPushButton *text(CaseListSortingType key) const;
    QPushButton *chip(CaseSource source) const;

private:
    void follow();
    void sortBy(CaseListSortingType key);

    std::shared_ptr<CaseListBloc> m_caseList;
    QRadioButton *m_dateRadio;
    QRadioButton *m_nameRadio;
    QPushButton *m_dateText;
    QPushButton *m_nameText;
    QPushButton *m_selfChip;
    QPushButton *m_othersChip;
    QList<CaseSource> m_sources;
};

} // namespace vesparo
