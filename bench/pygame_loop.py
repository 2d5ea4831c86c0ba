"""The reference bench/cpu_share measures the game against: a plain pygame loop (Debian's
python3-pygame) that draws one frame of play, given as its ops by cpu_share, into an
800 x 600 window FPS times a second, as such a game would: every op blitted anew each frame,
then the whole window flipped, the rate kept by pygame's clock. Images are converted once to
the window's layout and texts rendered once, so what it pays per frame is the drawing.

    /usr/bin/python3 bench/pygame_loop.py FRAME ASSETS FPS
"""
import os
import sys

import pygame


def load_ops(frame, assets):
    images, ops = {}, []
    with open(frame, encoding="utf-8") as f:
        for line in f:
            kind, *rest = line.rstrip("\n").split("\t")
            if kind == "fill":
                ops.append((None, tuple(int(v) for v in rest)))
            elif kind == "image":
                name, x, y = rest
                if name not in images:
                    image = pygame.image.load(os.path.join(assets, name))
                    images[name] = (image.convert_alpha() if name.endswith(".png")
                                    else image.convert())
                ops.append((images[name], (int(x), int(y))))
            elif kind == "text":
                path, size, r, g, b, x, y, text = rest
                font = pygame.font.Font(path, int(size))
                ops.append((font.render(text, True, (int(r), int(g), int(b))), (int(x), int(y))))
    return ops


def main():
    frame, assets, fps = sys.argv[1], sys.argv[2], float(sys.argv[3])
    pygame.display.init()
    pygame.font.init()
    screen = pygame.display.set_mode((800, 600))
    pygame.display.set_caption("pygame reference")
    ops = load_ops(frame, assets)
    clock = pygame.time.Clock()
    shown = False
    while True:
        for event in pygame.event.get():
            if event.type == pygame.QUIT:
                return
        for surface, where in ops:
            if surface is None:
                screen.fill(where)
            else:
                screen.blit(surface, where)
        pygame.display.flip()
        if not shown:
            print("drawing", flush=True)  # cpu_share measures from here on
            shown = True
        clock.tick(fps)


if __name__ == "__main__":
    main()
