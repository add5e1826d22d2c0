/**
 * The arena's HD art as the renderers take it: given to those that draw when it arrives, and
 * kept for a GPU renderer or render workers started later, which would otherwise draw the
 * native textures and sky. `renderer` and `workerPool` are what the art is applied to.
 *
 * @typedef {{ setHdTextures: (pack?: unknown, dropLevels?: number) => void, setHdSky: (pack?: unknown) => void }} HdWorkers
 * @typedef {{ sky: unknown }} HdRenderer
 * @typedef {object} HdRenderers the renderers that draw now
 * @property {{ sky: unknown }} cpu
 * @property {() => HdRenderer | null} gpu
 * @property {() => HdWorkers | null} workers
 */

export class HdHandOver {
  /** @type {unknown} the pack the workers take, once one came */
  #textures = undefined;
  #dropLevels = 0;
  /** @type {unknown} */
  #skyPack = undefined;
  /** @type {{ sky: unknown } | null} the sky to draw, once the art set one */
  #sky = null;

  /** @param {HdRenderers} renderers */
  constructor(renderers) {
    const hand = this;
    /** The renderer side of the art: its sky goes to every renderer that draws. */
    this.renderer = {
      get sky() {
        return hand.#sky?.sky;
      },
      set sky(sky) {
        hand.#sky = { sky };
        renderers.cpu.sky = sky;
        const gpu = renderers.gpu();
        if (gpu) gpu.sky = sky;
      },
    };
    /** The worker side: the packs go to the workers that run (the GPU renderer reads the texture set itself). */
    this.workerPool = {
      /** @param {unknown} [pack] @param {number} [dropLevels] */
      setHdTextures(pack, dropLevels = 0) {
        hand.#textures = pack;
        hand.#dropLevels = dropLevels;
        renderers.workers()?.setHdTextures(pack, dropLevels);
      },
      /** @param {unknown} [pack] */
      setHdSky(pack) {
        hand.#skyPack = pack;
        renderers.workers()?.setHdSky(pack);
      },
    };
  }

  /** A GPU renderer that starts takes the sky the art set. @param {HdRenderer} gpu */
  startedGpu(gpu) {
    if (this.#sky) gpu.sky = this.#sky.sky;
  }

  /** Render workers that start take the packs that came. @param {HdWorkers} workers */
  startedWorkers(workers) {
    if (this.#textures) workers.setHdTextures(this.#textures, this.#dropLevels);
    if (this.#skyPack) workers.setHdSky(this.#skyPack);
  }
}
