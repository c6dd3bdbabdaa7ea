#pragma once
// The customer types of "Pers.xml" and their pictures: the start-up loader, the pictures a level
// loads for a type, the picture cache of the level start and end, and the ultimate mode's hearts.
#include <cstdint>
#include <string>

#include "game/play/GamePersons.h"
#include "game/play/Play.h"

namespace zel {

class TZelXMLTag;

// Reads the types into the game's table (one per child of the root, in file order), loads every
// type's standing and emotion pictures with their scaled copies, then the walk and pose pictures of
// type 0 between the loading progress 80 and 90.
void LoadPersons(const TPlay& Play, const std::string& FileName, const std::string& Folder);
// Fills Anime from an animation tag; none changes nothing.
void LoadAnimePicturesByTag(AnimePictures& Anime, const TZelXMLTag* Tag);
// Loads each picture of Anime and stores its size.
void LoadAnimePictures(const TPlay& Play, AnimePictures& Anime);
// The walk frames (the left ones mirrored from the right files), face, standing and pose pictures and
// sound events of type Index; an index outside the table does nothing.
void LoadPersPicture(const TPlay& Play, std::int32_t Index);
// Deletes the large pictures that only the story, award and choice screens use, so that they are
// loaded again when next needed.
void ReLoadSurf(const TPlay& Play);
// The hired cleaner's pictures and the floor marks, at a level's start.
void StartLevel_LoadSurf(const TPlay& Play);
// Nothing to release at a level's end.
void EndLevel_ReLoadSurf(const TPlay& Play);
// Hearts 1 to 5 of the ultimate strip: heart k shows while the customers gone unserved are at most
// 5 - k.
void ChangeVisibleHearts(const TPlay& Play);

// The sound event a type's sound file names: the name without its four-character extension.
std::string SoundEventName(const std::string& File);
// Plays the sound event of a type's sound file name; an empty name plays nothing.
void PlayPersSound(const TPlay& Play, const std::string& File);

}  // namespace zel
