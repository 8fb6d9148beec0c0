#pragma once

// The "HTML tags in text" of a text object: only <b>, <i>, <u>, <br> and <font color="...">
// shape it; any other tag, and every entity but the five of XML, is shown as written. Every
// output draws it the same way.

#include <QString>

namespace zant::report {

// The text as safe rich text for Qt: the allowed tags kept, everything else escaped.
QString sanitizedHtml(const QString& text);
// The text without its tags (<br> a line break, entities decoded): for outputs without styles.
QString plainFromHtml(const QString& text);

} // namespace zant::report
