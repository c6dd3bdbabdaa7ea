// Placeholder definitions, replaced as this file is built.
#include "game/shell/ZelGameEngine.h"

namespace zel {

void TZelGameEngine::LoadSurfFromFileOrFileFolder(const std::string& /*unused*/,
                                                  const std::string& /*unused*/) {}
void TZelGameEngine::DeleteSurf(const std::string& /*unused*/) {}
bool TZelGameEngine::FindFileInFolder(const std::string& /*unused*/, const std::string& /*unused*/,
                                      std::string& /*unused*/) {
    return false;
}
void TZelGameEngine::CreateFullPathStringList(std::vector<std::string>& /*unused*/,
                                              const std::string& /*unused*/) {}
bool TZelGameEngine::FindFullPathByFileName(const std::string& /*unused*/, std::string& /*unused*/) {
    return false;
}
void TZelGameEngine::CreateSurfaceFromFileOrFileFolderByString(const std::string& /*unused*/) {}
void TZelGameEngine::ChangeLanguage() {}
void TZelGameEngine::ReLoadSurfaceFromFolder() {}
void TZelGameEngine::ReLoadSurfaceByModificators(const std::string& /*unused*/) {}
void TZelGameEngine::WriteInfoCurrentSurfacesInLog() {}
void TZelGameEngine::WriteInfoCurrentMusicAndSoundsInLog() {}
void TZelGameEngine::PlaySound(const std::string& /*unused*/) {}

}  // namespace zel
