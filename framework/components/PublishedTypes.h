// Published descriptions of the classes that form resources reach through dotted names but that are
// not components (string lists, fonts), and of the types the controls share.
#pragma once
#include "framework/components/ClassRegistry.h"
#include "framework/components/PropInfo.h"

// TStrings publishes nothing; "Items.Strings" reaches its stored data.
const TClassInfo& StringsClassInfo();
// TFont publishes Charset, Color, Height, Name, Size and Style.
const TClassInfo& FontClassInfo();

const TTypeInfo* StringsType();    // class reference to TStrings
const TTypeInfo* FontType();       // class reference to TFont
const TTypeInfo* FontStyleType();  // the enumeration fsBold, fsItalic, fsUnderline, fsStrikeOut
const TTypeInfo* FontStylesType(); // the set of it
const TTypeInfo* ColorType();      // TColor: 32-bit, system colours with the top bit set
const TTypeInfo* CursorType();     // an index of the application's cursor table
// The event type TNotifyEvent: void(TObject* sender).
const TTypeInfo* NotifyEventType();
