// Published descriptions of string lists, fonts and the shared types.
#include "framework/components/PublishedTypes.h"

#include "foundation/strings/StringList.h"
#include "graphics/Font.h"
#include "graphics/GraphicsTypes.h"

// Builds the class and type descriptions on first request and gives the same object to every later
// caller. The class descriptions list the published properties, whose types come from the type
// functions further down; the class types in turn hold the address of a class function and call it
// only when asked. That indirection lets both kinds refer to each other without a fixed order of
// initialisation.
const TClassInfo& StringsClassInfo() {
    static const TClassInfo info("TStrings", &PersistentClassInfo(), nullptr);
    return info;
}

const TClassInfo& FontClassInfo() {
    // Ordinal properties here use getters and setters, so values are cut to the type's width on
    // the way: a Charset of 256 reaches SetCharset as 0. Style is one byte wide, since its set has
    // four elements.
    static const TClassInfo info("TFont", &PersistentClassInfo(), nullptr,
                                 {Published<&TFont::GetCharset, &TFont::SetCharset>("Charset", ByteType()),
                                  Published<&TFont::GetColor, &TFont::SetColor>("Color", ColorType()),
                                  Published<&TFont::GetHeight, &TFont::SetHeight>("Height", IntegerType()),
                                  Published<&TFont::GetName, &TFont::SetName>("Name", StringType()),
                                  Published<&TFont::GetSize, &TFont::SetSize>("Size", IntegerType()),
                                  Published<&TFont::GetStyle, &TFont::SetStyle>("Style", FontStylesType())});
    return info;
}

const TTypeInfo* StringsType() {
    static const TTypeInfo* t = MakeClassType("TStrings", &StringsClassInfo);
    return t;
}

const TTypeInfo* FontType() {
    static const TTypeInfo* t = MakeClassType("TFont", &FontClassInfo);
    return t;
}

const TTypeInfo* FontStyleType() {
    static const TTypeInfo* t = MakeEnumType("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return t;
}

const TTypeInfo* FontStylesType() {
    // Calling FontStyleType here makes sure the four names exist before MakeSetType counts them to
    // choose the width.
    static const TTypeInfo* t = MakeSetType("TFontStyles", FontStyleType());
    return t;
}

const TTypeInfo* ColorType() {
    static const TTypeInfo* t = MakeOrdinalType("TColor", otSLong, INT32_MIN, INT32_MAX);
    return t;
}

const TTypeInfo* CursorType() {
    static const TTypeInfo* t = MakeOrdinalType("TCursor", otSLong, INT32_MIN, INT32_MAX);
    return t;
}

const TTypeInfo* NotifyEventType() {
    // A handler binds to such an event only when its recorded signature equals this one exactly;
    // otherwise the event stays as it was.
    static const TTypeInfo* t = MakeMethodType<void(TObject*)>("TNotifyEvent");
    return t;
}
