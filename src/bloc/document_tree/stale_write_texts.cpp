/*
 * Builds the English sentences shown when a delete, a download or a label change meets files or
 * folders that someone else has changed or deleted. The texts about changes end in a question,
 * while those about missing entries only report. The functions keep no state and do no writing
 * themselves: names and flags come in, and a finished string goes out.
 */
#include "bloc/document_tree/stale_write_texts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vesparo::stale_write_texts {

namespace {

// The names a and b become "a", "b"; an empty list gives an empty string.
QString quoted(const QList<QString> &names)
{
    QStringList out;
    for (const auto &name : names)
        out << u'"' + name + u'"';
    return out.join(u", "_s);
}

} // namespace

// Compares name, parent folder and labels only, so an empty result means that none of these
// differ. A file renamed to b.txt and moved gives: it is now called "b.txt"; it was moved to
// another folder. Labels are compared only when both entries are files.
QString changesOf(const DocumentEntity &base, const DocumentEntity &stored)
{
    QStringList changes;
    if (stored.name() != base.name())
        changes << u"it is now called \""_s + stored.name() + u'"';
    if (stored.parentId() != base.parentId())
        changes << u"it was moved to another folder"_s;
    const auto *was = base.file();
    const auto *now = stored.file();
    if (was && now && was->labels != now->labels) {
        changes << (now->labels.isEmpty() ? u"its labels were removed"_s
                                          : u"its labels are now "_s + now->labels.join(u", "_s));
    }
    return changes.join(u"; "_s);
}

// The changes land in mid-sentence after a colon, so they must be lower-case clauses without a
// full stop, as changesOf builds them.
QString fileChanged(const QString &name, const QString &changes)
{
    return u"Someone else has changed \""_s + name + u"\" since you opened it: "_s + changes +
           u". Do you want to delete it?"_s;
}

// One added file a and one changed file b give (added "a"; changed "b"). At least one list needs a
// name, or the parentheses stay empty.
QString folderChanged(const QList<QString> &added, const QList<QString> &changed)
{
    QStringList parts;
    if (!added.isEmpty())
        parts << u"added "_s + quoted(added);
    if (!changed.isEmpty())
        parts << u"changed "_s + quoted(changed);
    return u"Someone else has changed this folder since you opened it ("_s + parts.join(u"; "_s) +
           u"). Do you want to delete it with everything in it?"_s;
}

QString selectionChanged(const QList<QString> &names)
{
    return u"Someone else has changed "_s + quoted(names) + u" since you selected "_s +
           (names.size() == 1 ? u"it"_s : u"them"_s) +
           u". Do you want to delete the selected files/folders?"_s;
}

QString fileGone(const QString &name)
{
    return u"\""_s + name + u"\" is no longer there: someone else has deleted it."_s;
}

QString folderGone() { return u"This folder is no longer there: someone else has deleted it."_s; }

// Exactly one name takes the singular wording; labelsSaved chooses only the closing sentence.
QString labelFilesGone(const QList<QString> &names, bool labelsSaved)
{
    const bool one = names.size() == 1;
    return quoted(names) + (one ? u" is"_s : u" are"_s) + u" no longer there: someone else has deleted "_s +
           (one ? u"it"_s : u"them"_s) +
           (labelsSaved ? u". The labels of the other files were saved."_s : u". No labels were saved."_s);
}

// The text says that the entries left the selection, so the caller has to take them out; deleting
// only picks the last word.
QString selectionGone(const QList<QString> &names, bool deleting)
{
    const bool one = names.size() == 1;
    return quoted(names) + (one ? u" is"_s : u" are"_s) + u" no longer there: someone else has deleted "_s +
           (one ? u"it"_s : u"them"_s) + u". "_s + (one ? u"It was"_s : u"They were"_s) +
           u" taken out of the selection and nothing was "_s + (deleting ? u"deleted."_s : u"downloaded."_s);
}

} // namespace vesparo::stale_write_texts
