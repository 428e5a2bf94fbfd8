#pragma once

#include "gui/widget_base/look.h"
#include "gui/widget_base/properties.h"

// The three properties that can name one picture.
struct PictureCodes {
    PropertyCode file;
    PropertyCode set;
    PropertyCode id;
};

// Stores the property in `picture` if it is one of the three.
inline void ApplyPictureCode(ImageReference& picture, const PROPERTY_LIST_ENTRY& property, const PictureCodes& codes) {
    if (property.Code == codes.file) {
        picture.file = property.Value.AsGuid();
    } else if (property.Code == codes.set) {
        picture.set = property.Value.AsGuid();
    } else if (property.Code == codes.id) {
        picture.id = property.Value.AsId();
    }
}
