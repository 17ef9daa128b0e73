// The bare SDL program that `douse --bench startup` starts next to the game: SDL alone, doing
// a start's plain work. `headless`: a 720x1280 software target, one frame (clear, a picture
// copied, a rectangle filled) read back. `window`: a 720x1280 window with SDL's default
// renderer, one frame drawn and shown. Then it exits.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void drawFrame(SDL_Renderer* r) {
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 200, 120, 40, 255));
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic);
  SDL_FreeSurface(pic);
  SDL_SetRenderDrawColor(r, 120, 180, 230, 255);
  SDL_RenderClear(r);
  SDL_Rect dst{232, 512, 256, 256};
  SDL_RenderCopy(r, t, nullptr, &dst);
  SDL_SetRenderDrawColor(r, 30, 36, 48, 168);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_Rect band{0, 1000, 720, 280};
  SDL_RenderFillRect(r, &band);
  SDL_DestroyTexture(t);
}

}  // namespace

int main(int argc, char** argv) {
  bool window = argc > 1 && std::strcmp(argv[1], "window") == 0;
  if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  int rc = 0;
  if (window) {
    SDL_Window* w =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) {
      std::fprintf(stderr, "window: %s\n", SDL_GetError());
      rc = 1;
    } else {
      drawFrame(r);
      SDL_RenderPresent(r);
      SDL_DestroyRenderer(r);
    }
    if (w) SDL_DestroyWindow(w);
  } else {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    drawFrame(r);
    std::vector<Uint32> px(720 * 1280);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 720 * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
  }
  SDL_Quit();
  return rc;
}
