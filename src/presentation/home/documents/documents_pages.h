#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace vesparo {

class AppScope;
class DocumentsRepository;
class PageRegistry;
struct PageContext;
struct RouteMatch;

// The user's documents at /home/documents.
void addDocumentsPages(PageRegistry &pages);

// A repository for a case shell's documents holder.
std::shared_ptr<DocumentsRepository> makeDocumentsRepository(const AppScope &scope);
// The case tab's loads on entry: the case's root into the shell's holder unless that holder already
// holds the case, then the case's selection in the case list.
void checkDocuments(const PageContext &context, const QString &caseId);
// The case tab "Documents".
QWidget *buildCaseDocumentsPage(const PageContext &context, const RouteMatch &match);

} // namespace vesparo
