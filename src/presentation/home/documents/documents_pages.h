#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace vesparo {

class DocumentsBloc;
class PageRegistry;
struct PageContext;
struct RouteMatch;

// The user's documents at /home/documents.
void addDocumentsPages(PageRegistry &pages);

// The documents holder of the case tab, kept while the window's router lives.
std::shared_ptr<DocumentsBloc> caseDocumentsBloc(const PageContext &context);
// The case tab's loads on entry: the case's root unless its tree is already loaded, then the case's
// selection in the case list.
void checkDocuments(const PageContext &context, const QString &caseId);
// The case tab "Documents".
QWidget *buildCaseDocumentsPage(const PageContext &context, const RouteMatch &match);

} // namespace vesparo
