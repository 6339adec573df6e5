#pragma once
// Takes out of an HTML text everything a browser engine could run, so that
// a page holding downloaded markup shows the same in every engine and runs
// nothing in any, whether or not the engine honours the page's policies.
//
// The text is read the way browsers read HTML, broken markup included, and
// written anew from what was read: known elements and attributes only, every
// attribute quoted, every stray "<" as text, no comments. What an engine
// then reads is what was checked here, however it would have read the
// original. Taken out:
// - elements that run or embed something (script, iframe, frame, frameset,
//   object, embed, applet, base, link, forms and their fields, svg, math,
//   ...): their tags always, and the text of those whose text is not shown
//   (script, iframe, noscript, noembed, noframes, template, textarea, xml);
// - every attribute not known as harmless, so every on... event attribute,
//   every pragma (http-equiv) and every character set (the page reaches the
//   engine as text, and a set that turns letters into markup would undo
//   what was checked);
// - addresses other than relative, http, https, ftp and mailto ones, in
//   whatever spelling (see markup_values.h);
// - styles with expressions, behaviors, bindings, script addresses or
//   imports, as attributes or as whole style elements;
// - comments (conditional comments run in one engine), processing
//   instructions and markup declarations other than the document type.
// Text and harmless markup keep their meaning; bytes keep their value
// (ISO-8859-1 text stays as it is), NUL characters are dropped.

#include <string>
#include <string_view>

namespace qr {

std::string SanitizeMarkup(std::string_view html);

}  // namespace qr
