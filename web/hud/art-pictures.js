/**
 * Pictures of the art folder that the heads-up display shows, each asked for once per run:
 * the answer (a loaded image, or null when it cannot load) is kept.
 * @typedef {(url: string) => Promise<HTMLImageElement | null>} PictureLoader
 */

/** @type {Map<string, Promise<HTMLImageElement | null>>} */
const asked = new Map();

/** @type {PictureLoader} */
export function artPicture(url) {
  let picture = asked.get(url);
  if (!picture) {
    picture = new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(image.naturalWidth > 0 ? image : null);
      image.onerror = () => resolve(null);
      image.src = url;
    });
    asked.set(url, picture);
  }
  return picture;
}
